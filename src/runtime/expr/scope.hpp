#pragma once
// How an expression finds the values of the names it uses. The names are bound once, when
// the expression is parsed; the accessor is then called at every evaluation, so a filter
// always reads the current record and the current value of a variable.

#include <functional>
#include <string_view>

#include "runtime/expr/value.hpp"

namespace kelv::rt::expr {

// Reads the current value of one name. A text it returns must stay valid until the
// expression's evaluation ends.
using Accessor = std::function<Value()>;

class Scope {
 public:
  virtual ~Scope() = default;
  // The accessor for `name` as written in the expression (any case), or an empty
  // accessor when the scope does not know the name.
  virtual Accessor bind(std::string_view name) = 0;
};

}  // namespace kelv::rt::expr
