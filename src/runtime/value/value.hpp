#pragma once
// One value of the procedures' memory variables and expressions: text (C), number (N),
// logical (L), date (D), or undefined (U, the type of a parameter that was not passed).
// Text is a string of code-page-437 bytes, kept byte for byte; numbers are doubles.
// Reading a value as the wrong type raises an expression error, so services can hand
// values through without checking each one first.

#include <source_location>
#include <string>
#include <variant>

#include "runtime/value/date.hpp"

namespace kelv::rt {

enum class ValueType : char {
  Undefined = 'U',
  Character = 'C',
  Numeric = 'N',
  Logical = 'L',
  Date = 'D',
};

class Value {
 public:
  // An undefined value.
  Value() = default;
  // Named makers rather than constructors: a string literal would otherwise turn into
  // a logical.
  static Value text(std::string bytes) { return Value(Data(std::in_place_index<1>, std::move(bytes))); }
  static Value number(double n) { return Value(Data(std::in_place_index<2>, n)); }
  static Value logical(bool b) { return Value(Data(std::in_place_index<3>, b)); }
  static Value date(Date d) { return Value(Data(std::in_place_index<4>, d)); }

  ValueType type() const;
  // The type letter, as the TYPE() of the era reports it.
  char type_letter() const { return static_cast<char>(type()); }
  bool defined() const { return type() != ValueType::Undefined; }

  // The value as the given type; raises ErrorKind::Expression when it is another type.
  const std::string& as_text(std::source_location where = std::source_location::current()) const;
  double as_number(std::source_location where = std::source_location::current()) const;
  bool as_logical(std::source_location where = std::source_location::current()) const;
  Date as_date(std::source_location where = std::source_location::current()) const;

  // Same type and same contents (numbers compared as doubles).
  friend bool operator==(const Value& a, const Value& b) = default;

 private:
  using Data = std::variant<std::monostate, std::string, double, bool, Date>;
  explicit Value(Data d) : data_(std::move(d)) {}
  [[noreturn]] void wrong_type(ValueType wanted, std::source_location where) const;

  Data data_;
};

}  // namespace kelv::rt
