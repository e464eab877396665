/*
 * Gives the word for a value's type used in messages, or "value" for anything outside the three
 * enumerators.
 */
#include "runtime/expr/value.hpp"

namespace kelv::rt::expr {

const char* type_name(Type type) {
  switch (type) {
    case Type::Text: return "text";
    case Type::Number: return "number";
    case Type::Logical: return "logical";
  }
  return "value";
}

}  // namespace kelv::rt::expr
