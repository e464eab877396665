#pragma once
// How an expression finds the values of the names it uses. The names are bound once, when
// the expression is parsed; the accessor is then called at every evaluation, so a filter
// always reads the current record and the current value of a variable.

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "runtime/expr/value.hpp"

namespace kelv::rt::expr {

// Reads the current value of one name. A text it returns must stay valid until the
// expression's evaluation ends.
using Accessor = std::function<Value()>;

// A text field that an expression may read straight from the record bytes, without an
// accessor call: the record the scope reads now, and where the field lies in it.
struct RecordText {
  const std::string_view* record;
  std::size_t offset = 0;
  std::size_t width = 0;
  // The field's bytes; blanks past the end of a short record read as nothing.
  std::string_view bytes() const {
    return offset >= record->size() ? std::string_view() : record->substr(offset, width);
  }
};

class Scope {
 public:
  virtual ~Scope() = default;
  // The accessor for `name` as written in the expression (any case), or an empty
  // accessor when the scope does not know the name.
  virtual Accessor bind(std::string_view name) = 0;
  // Where `name` is a text field of the record the scope reads, the field; bind() gives
  // the same value through an accessor.
  virtual std::optional<RecordText> record_text(std::string_view) { return std::nullopt; }
};

}  // namespace kelv::rt::expr
