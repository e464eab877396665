/*
 * Copies each bound variable's value once and serves bind() from those copies.
 */
#include "runtime/expr/frozen_values.hpp"

namespace kelv::rt::expr {

FrozenValues::FrozenValues(const VariableWatch& watch) {
  watch.for_each_bound([this](std::string_view name, const Value& now) {
    Kept k{std::string(name), now, std::make_unique<std::string>(now.text)};
    // The view must follow the kept copy, whose own heap allocation keeps it in place when kept_
    // grows.
    k.value.text = *k.text;
    kept_.push_back(std::move(k));
  });
}

Accessor FrozenValues::bind(std::string_view name) {
  for (const Kept& k : kept_)
    if (k.name == name) return [value = k.value] { return value; };
  return {};
}

}  // namespace kelv::rt::expr
