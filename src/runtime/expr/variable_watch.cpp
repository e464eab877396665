/*
 * Hands binds through to the wrapped scope and keeps the accessors, so later calls read the same
 * variables without binding them anew.
 */
#include "runtime/expr/variable_watch.hpp"

#include <cstring>

namespace kelv::rt::expr {

Accessor VariableWatch::bind(std::string_view name) {
  Accessor a = variables_.bind(name);
  // An empty accessor is not kept, as the later reads would call it.
  if (a) {
    bound_.push_back(a);
    names_.emplace_back(name);
  }
  return a;
}

void VariableWatch::for_each_bound(const std::function<void(std::string_view, const Value&)>& visit) const {
  for (std::size_t i = 0; i < bound_.size(); ++i) visit(names_[i], bound_[i]());
}

// Type digits and text lengths keep neighbouring values from running together: the text AB, then
// true, gives 02:AB2T.
std::string VariableWatch::fingerprint() const {
  std::string out;
  for (const Accessor& a : bound_) {
    const Value v = a();
    out += static_cast<char>('0' + static_cast<int>(v.type));
    switch (v.type) {
      case Type::Text:
        out += std::to_string(v.text.size());
        out += ':';
        out.append(v.text);
        break;
      case Type::Number: {
        char bytes[sizeof v.number];
        std::memcpy(bytes, &v.number, sizeof bytes);
        out.append(bytes, sizeof bytes);
        break;
      }
      case Type::Logical:
        out += v.logical ? 'T' : 'F';
        break;
    }
  }
  return out;
}

}  // namespace kelv::rt::expr
