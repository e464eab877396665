#pragma once
// The values an expression works with. Texts are views: into the current record, a
// variable, a literal of the expression or a scratch buffer of the expression, valid until
// the next evaluation. That keeps the common filters free of allocation per record.

#include <cstdint>
#include <string_view>

namespace kelv::rt::expr {

enum class Type : std::uint8_t { Text, Number, Logical };

struct Value {
  Type type = Type::Logical;
  bool logical = false;
  double number = 0;
  std::string_view text;

  static Value of_text(std::string_view t) { return Value{Type::Text, false, 0, t}; }
  static Value of_number(double n) { return Value{Type::Number, false, n, {}}; }
  static Value of_logical(bool b) { return Value{Type::Logical, b, 0, {}}; }
};

// "text", "number" or "logical", for messages.
const char* type_name(Type type);

}  // namespace kelv::rt::expr
