#pragma once
// The values the variables of a VariableWatch have now, kept: a scope for a copy of a
// condition that runs on another thread, where reading the variables themselves is not
// safe. Nothing changes a variable while a pass runs, so the copy answers as the
// original would.

#include <memory>
#include <string>
#include <vector>

#include "runtime/expr/scope.hpp"
#include "runtime/expr/variable_watch.hpp"

namespace kelv::rt::expr {

class FrozenValues final : public Scope {
 public:
  explicit FrozenValues(const VariableWatch& watch);
  FrozenValues(const FrozenValues&) = delete;
  FrozenValues& operator=(const FrozenValues&) = delete;

  // The value the name had; an empty accessor for a name the watch did not see.
  Accessor bind(std::string_view name) override;

 private:
  struct Kept {
    std::string name;
    Value value;
    std::unique_ptr<std::string> text;  // what value.text views
  };
  std::vector<Kept> kept_;
};

}  // namespace kelv::rt::expr
