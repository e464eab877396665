/*
 * Carries out each operation on whichever pointer a VariableRef holds: a compile-time test of the
 * pointer type picks the branch, so plain C++ variables, memory values and the toolkit's VALUE
 * share one interface. The branches of read, get and type have to agree on the type a variable has
 * at the moment. assign checks the given type before it writes, so a refused value raises through
 * mismatch and leaves the variable as it was.
 */
#include "context/variable_ref.hpp"

#include <cmath>
#include <type_traits>

#include "runtime/error/error.hpp"

namespace kelv::ctx {

namespace {

using rt::ValueType;

// Matches the exact pointer type with no conversions, so an int* never passes for a double* or a
// bool*.
template <class Target, class T>
constexpr bool points_to = std::is_same_v<Target, T*>;

// A date has no text of its own to view, so its text is built in scratch, which must outlive the
// returned value.
rt::expr::Value expression_value(const rt::Value& v, std::string& scratch) {
  using rt::expr::Value;
  switch (v.type()) {
    case ValueType::Character: return Value::of_text(v.as_text());
    case ValueType::Numeric: return Value::of_number(v.as_number());
    case ValueType::Date:
      scratch = rt::stored_text(v.as_date());
      return Value::of_text(scratch);
    default: return Value::of_logical(v.as_logical());
  }
}

// Takes the caller's location, so the error is reported at the assigning statement and not here.
[[noreturn]] void mismatch(std::string_view name, ValueType held, const rt::Value& given,
                           std::source_location where) {
  rt::raise({.kind = rt::ErrorKind::Expression,
             .description = std::string("type mismatch: ") + std::string(name) + " holds " +
                            static_cast<char>(held) + ", given " + given.type_letter(),
             .operation = "STORE",
             .values = {std::string(name)}},
            where);
}

}  // namespace

// An empty optional reads as empty text, and the last branch takes the int and double pointers.
rt::expr::Value VariableRef::read(std::string& scratch) const {
  using rt::expr::Value;
  return std::visit(
      [&scratch](auto* p) -> Value {
        using Target = decltype(p);
        if constexpr (points_to<Target, std::string>) return Value::of_text(*p);
        else if constexpr (points_to<Target, bool>) return Value::of_logical(*p);
        else if constexpr (points_to<Target, std::optional<int>>)
          return *p ? Value::of_number(**p) : Value::of_text({});
        else if constexpr (points_to<Target, ui::Toolkit>) return Value::of_number(p->value());
        else if constexpr (points_to<Target, rt::Value>) return expression_value(*p, scratch);
        else return Value::of_number(*p);
      },
      target_);
}

rt::Value VariableRef::get() const {
  return std::visit(
      [](auto* p) -> rt::Value {
        using Target = decltype(p);
        if constexpr (points_to<Target, std::string>) return rt::Value::text(*p);
        else if constexpr (points_to<Target, bool>) return rt::Value::logical(*p);
        else if constexpr (points_to<Target, std::optional<int>>)
          return *p ? rt::Value::number(**p) : rt::Value::text("");
        else if constexpr (points_to<Target, ui::Toolkit>) return rt::Value::number(p->value());
        else if constexpr (points_to<Target, rt::Value>) return *p;
        else return rt::Value::number(*p);
      },
      target_);
}

// For an optional the type follows its content: Numeric while it holds 3, Character once it is
// reset.
rt::ValueType VariableRef::type() const {
  return std::visit(
      [](auto* p) -> ValueType {
        using Target = decltype(p);
        if constexpr (points_to<Target, std::string>) return ValueType::Character;
        else if constexpr (points_to<Target, bool>) return ValueType::Logical;
        else if constexpr (points_to<Target, std::optional<int>>)
          return *p ? ValueType::Numeric : ValueType::Character;
        else if constexpr (points_to<Target, rt::Value>) return p->type();
        else return ValueType::Numeric;
      },
      target_);
}

void VariableRef::assign(const rt::Value& value, std::string_view name, std::source_location where) const {
  const ValueType given = value.type();
  // Never returns, so a write that follows a refused check is not reached.
  const auto refuse = [&] { mismatch(name, type(), value, where); };
  std::visit(
      [&](auto* p) {
        using Target = decltype(p);
        if constexpr (points_to<Target, rt::Value>) {
          // A memory variable takes on the type of the new value; only an undefined value is
          // refused.
          if (!value.defined()) refuse();
          *p = value;
        } else if constexpr (points_to<Target, std::optional<int>>) {
          // Rounds to the nearest whole number, so 2.6 is stored as 3. Empty text clears the
          // number, which lets the result of get on an empty optional be assigned back.
          if (given == ValueType::Numeric) *p = static_cast<int>(std::lround(value.as_number()));
          else if (given == ValueType::Character && value.as_text().empty()) p->reset();
          else refuse();
        } else if constexpr (points_to<Target, std::string>) {
          if (given != ValueType::Character) refuse();
          *p = value.as_text();
        } else if constexpr (points_to<Target, bool>) {
          if (given != ValueType::Logical) refuse();
          *p = value.as_logical();
        } else {
          // Left here are double, int and the toolkit: 2.5 becomes 3 in an int, while the other
          // two are given the fraction.
          if (given != ValueType::Numeric) refuse();
          const double n = value.as_number();
          if constexpr (points_to<Target, ui::Toolkit>) p->set_value(n);
          else if constexpr (points_to<Target, int>) *p = static_cast<int>(std::lround(n));
          else *p = n;
        }
      },
      target_);
}

}  // namespace kelv::ctx
