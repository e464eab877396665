#pragma once
// The one resolver of the program's variable names, for expressions (filters, locate
// conditions) and for procedures that read or assign a variable by name. A name (any case)
// means, in this order: the variable of the newest private frame that holds it, then of
// older frames, then the public variable, then the memory variable. A name nothing holds
// is an Undefined error ("variable not found", values {the name}).
//
// Accessors resolve at evaluation, not at bind, so a filter may name a private variable
// before its procedure starts, and reads an Undefined error once it has returned. Each
// accessor keeps what it found with the generation of the names it was found under; only a
// frame pushed or popped, or a memory variable declared or erased, changes the generation,
// so an evaluation costs one compare until then.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "context/globals.hpp"
#include "context/variable_ref.hpp"
#include "runtime/expr/scope.hpp"
#include "runtime/value/value.hpp"
#include "ui/ui.hpp"

namespace kelv::ctx {

class PrivateFrame;

class Variables final : public rt::expr::Scope {
 public:
  // The public variables are the members of `globals` by their upper-case names (S_INDEX1
  // to S_INDEX6 for the array) and VALUE of `toolkit`; both must outlive the resolver.
  Variables(Globals& globals, ui::Toolkit& toolkit);
  Variables(const Variables&) = delete;
  Variables& operator=(const Variables&) = delete;

  // An accessor for any name. It raises the Undefined error when nothing holds the name
  // at evaluation. The resolver must outlive it.
  rt::expr::Accessor bind(std::string_view name) override;

  // The type of what the name means now; Undefined when nothing holds it.
  rt::ValueType type(std::string_view name);
  // The value the name means now; raises the Undefined error when nothing holds it.
  rt::Value get(std::string_view name, std::source_location where = std::source_location::current());
  // Assigns what the name means now (see VariableRef::assign); raises the Undefined error
  // when nothing holds it.
  void assign(std::string_view name, const rt::Value& value,
              std::source_location where = std::source_location::current());

  // Makes a public memory variable, or gives an existing one this value and its type.
  // Raises an Expression error for an undefined value.
  void declare(std::string_view name, rt::Value value,
               std::source_location where = std::source_location::current());
  // Removes a memory variable; nothing happens when there is none of that name.
  void erase(std::string_view name);

 private:
  friend class PrivateFrame;

  // What the upper-case name means now.
  std::optional<VariableRef> find(std::string_view upper);
  // What the name (any case) means now; raises the Undefined error when nothing holds it.
  VariableRef require(std::string_view name, std::source_location where);
  void names_changed() { ++generation_; }

  std::map<std::string, VariableRef, std::less<>> publics_;
  std::vector<const PrivateFrame*> frames_;  // oldest first
  std::map<std::string, rt::Value, std::less<>> memory_;
  std::uint64_t generation_ = 1;             // accessors start from 0, never current
};

// The private variables of one procedure, visible to everything it calls until it
// returns: constructed at its start over its own C++ variables, which must outlive the
// frame, and popped by the destructor. Frames end in the reverse order of their start.
class PrivateFrame {
 public:
  struct Name {
    std::string_view name;  // any case
    VariableRef variable;
  };

  PrivateFrame(Variables& vars, std::initializer_list<Name> names);
  ~PrivateFrame();
  PrivateFrame(const PrivateFrame&) = delete;
  PrivateFrame& operator=(const PrivateFrame&) = delete;

 private:
  friend class Variables;

  const VariableRef* find(std::string_view upper) const;

  Variables& vars_;
  std::vector<std::pair<std::string, VariableRef>> names_;  // upper case
};

}  // namespace kelv::ctx
