#pragma once
// Where one variable's value lives: a C++ variable of the procedure or struct that owns
// it (a public variable, a procedure's private), a memory variable's rt::Value, or the
// toolkit's VALUE. Reads give the variable's type; assignments keep a C++ variable's
// type, while a memory variable takes any type.

#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <variant>

#include "runtime/expr/value.hpp"
#include "runtime/value/value.hpp"
#include "ui/ui.hpp"

namespace kelv::ctx {

class VariableRef {
 public:
  // Implicit, so that a frame lists its variables as {"NAME", &variable}.
  VariableRef(std::string* text) : target_(text) {}
  VariableRef(double* number) : target_(number) {}
  VariableRef(int* number) : target_(number) {}
  VariableRef(bool* logical) : target_(logical) {}
  // A number, or the empty text while it holds none.
  VariableRef(std::optional<int>* number) : target_(number) {}
  VariableRef(rt::Value* memory) : target_(memory) {}
  // VALUE, the number of the last choice made in a pop-up menu.
  VariableRef(ui::Toolkit* toolkit) : target_(toolkit) {}

  // The value for an expression. A text is a view of the variable; a date memory
  // variable reads as the text a D field stores, made in `scratch`.
  rt::expr::Value read(std::string& scratch) const;
  rt::Value get() const;
  rt::ValueType type() const;
  // Raises an Expression error (values {name}) when the variable cannot take the type
  // of `value`.
  void assign(const rt::Value& value, std::string_view name,
              std::source_location where = std::source_location::current()) const;

 private:
  std::variant<std::string*, double*, int*, bool*, std::optional<int>*, rt::Value*, ui::Toolkit*> target_;
};

}  // namespace kelv::ctx
