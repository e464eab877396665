/*
 * Turns text and numbers into a field's fixed-width bytes; a number is formatted first and then
 * takes the same path as text.
 */
#include "runtime/table/field_value.hpp"

#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/error/error.hpp"

namespace kelv::rt {
namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

[[noreturn]] void too_large(const Field& field, std::string_view text) {
  raise({.kind = ErrorKind::Database, .description = "value too large for field " + field.name,
         .operation = "REPLACE", .values = {std::string(text)}});
}

}  // namespace

void store_field_text(const Field& field, std::string_view text, char* record) {
  char* out = record + field.offset;
  // Blanks the whole field first, so a shorter new value leaves nothing of the old one behind.
  std::memset(out, ' ', field.width);
  switch (field.type) {
    case FieldType::Numeric:
    case FieldType::Float: {
      std::string_view t = trimmed(text);
      if (t.size() > field.width) too_large(field, text);
      // Right-aligned: 3.14 in a width of 6 is copied to the third byte, after two blanks.
      std::memcpy(out + field.width - t.size(), t.data(), t.size());
      break;
    }
    case FieldType::Logical:
      if (!text.empty()) *out = logical_value(text) ? 'T' : 'F';
      break;
    case FieldType::Date:
    case FieldType::Memo:
    case FieldType::Character:
      std::memcpy(out, text.data(), std::min<std::size_t>(text.size(), field.width));
      break;
  }
}

void store_field_number(const Field& field, double value, char* record) {
  char buf[64];
  // Rounding comes before the width test: 9.99 with one decimal becomes 10.0, four bytes, which a
  // width of 3 refuses.
  const int n = std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(field.decimals), value);
  if (n < 0 || static_cast<std::size_t>(n) > field.width) too_large(field, buf);
  store_field_text(field, std::string_view(buf, static_cast<std::size_t>(n)), record);
}

}  // namespace kelv::rt
