/*
 * Reads fields straight out of the record bytes last given to the scope. A name is looked up once,
 * when it is bound; the accessor then slices and converts at every call through pointers into the
 * scope, which must therefore outlive its accessors. Names that are no field go to the variables
 * scope, if there is one.
 */
#include "runtime/expr/record_scope.hpp"

#include <cctype>
#include <charconv>

namespace kelv::rt::expr {

namespace {

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string_view slice(std::string_view record, const FieldSlot& f) {
  // substr throws when the offset is beyond the end, so a field wholly past a short record is
  // answered here; one that is partly present is cut by substr itself.
  if (f.offset >= record.size()) return {};
  return record.substr(f.offset, f.width);
}

double to_number(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  // from_chars takes no leading blanks or plus sign, hence the skipping above. Blank or unreadable
  // text leaves value at 0.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

bool to_logical(std::string_view text) {
  return !text.empty() && (text[0] == 'T' || text[0] == 't' || text[0] == 'Y' || text[0] == 'y');
}

}  // namespace

std::optional<RecordText> RecordScope::record_text(std::string_view name) {
  for (const FieldSlot& f : fields_)
    if (same_name(f.name, name))
      return f.type == 'N' || f.type == 'F' || f.type == 'L' ? std::nullopt
                                                              : std::optional<RecordText>({&record_, f.offset, f.width});
  return std::nullopt;
}

RecordScope::RecordScope(std::vector<FieldSlot> fields, Scope* variables)
    : fields_(std::move(fields)), variables_(variables) {}

Accessor RecordScope::bind(std::string_view name) {
  for (const FieldSlot& f : fields_) {
    if (!same_name(f.name, name)) continue;
    // The address of record_ is captured, not its present view, so a later set_record reaches
    // accessors that are already bound.
    const std::string_view* rec = &record_;
    const FieldSlot* slot = &f;
    switch (f.type) {
      case 'N': case 'F':
        return [rec, slot] { return Value::of_number(to_number(slice(*rec, *slot))); };
      case 'L':
        return [rec, slot] { return Value::of_logical(to_logical(slice(*rec, *slot))); };
      default:
        return [rec, slot] { return Value::of_text(slice(*rec, *slot)); };
    }
  }
  return variables_ ? variables_->bind(name) : Accessor{};
}

}  // namespace kelv::rt::expr
