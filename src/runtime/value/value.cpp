/*
 * Gives typed access to the variant in a Value: each as_ reader returns the contents when the type
 * matches exactly and otherwise raises through wrong_type, with no conversion between types.
 */
#include "runtime/value/value.hpp"

#include "runtime/error/error.hpp"

namespace kelv::rt {

ValueType Value::type() const {
  // Listed in the order of Data's alternatives, since the variant's index picks the entry; a
  // change to one needs the same change to the other.
  static constexpr ValueType kByIndex[] = {ValueType::Undefined, ValueType::Character,
                                           ValueType::Numeric, ValueType::Logical,
                                           ValueType::Date};
  return kByIndex[data_.index()];
}

void Value::wrong_type(ValueType wanted, std::source_location where) const {
  raise({.kind = ErrorKind::Expression,
         .description = std::string("type mismatch: wanted ") + static_cast<char>(wanted) +
                        ", got " + type_letter(),
         .operation = {},
         .values = {}},
        where);
}

// The reference points into this Value, so it is good only while the Value lives and keeps its
// text.
const std::string& Value::as_text(std::source_location where) const {
  if (auto* s = std::get_if<std::string>(&data_)) return *s;
  wrong_type(ValueType::Character, where);
}

double Value::as_number(std::source_location where) const {
  if (auto* n = std::get_if<double>(&data_)) return *n;
  wrong_type(ValueType::Numeric, where);
}

bool Value::as_logical(std::source_location where) const {
  if (auto* b = std::get_if<bool>(&data_)) return *b;
  wrong_type(ValueType::Logical, where);
}

Date Value::as_date(std::source_location where) const {
  if (auto* d = std::get_if<Date>(&data_)) return *d;
  wrong_type(ValueType::Date, where);
}

}  // namespace kelv::rt
