#pragma once
// A scope in front of the caller's variables that remembers every name bound through it,
// so that the current values of all the variables an expression reads can be compared
// with earlier ones: a cached filter result is good only while they have not changed.

#include <functional>
#include <string>
#include <vector>

#include "runtime/expr/scope.hpp"

namespace kelv::rt::expr {

class VariableWatch final : public Scope {
 public:
  explicit VariableWatch(Scope& variables) : variables_(variables) {}
  VariableWatch(const VariableWatch&) = delete;
  VariableWatch& operator=(const VariableWatch&) = delete;

  // Binds through the variables and remembers the accessor.
  Accessor bind(std::string_view name) override;
  // The current values of every variable bound so far, as one text; equal texts mean
  // equal values.
  std::string fingerprint() const;
  // Whether any variable was bound; known without reading one, which may not exist yet.
  bool watches_any() const { return !bound_.empty(); }
  // Calls visit(name as bound, value now) for every variable bound so far.
  void for_each_bound(const std::function<void(std::string_view name, const Value& now)>& visit) const;

 private:
  Scope& variables_;
  std::vector<Accessor> bound_;
  std::vector<std::string> names_;  // as bound, beside bound_
};

}  // namespace kelv::rt::expr
