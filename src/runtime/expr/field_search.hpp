#pragma once
// A written text sought anywhere in a text field of fixed width, record after record:
// prepared once, it then looks at 16 (or 8) places of the field at a time, by the
// needle's first and last character together, and compares whole only where both match.
// It reads no byte outside the field.

#include <cstddef>
#include <string>
#include <string_view>

namespace kelv::rt::expr {

class FieldSearch {
 public:
  // `needle` found in a field `width` bytes wide.
  FieldSearch(std::string_view needle, std::size_t width);

  // Whether the needle occurs in the `width` bytes at `field`.
  bool found_in(const char* field) const;

 private:
  template <std::size_t Lanes>
  bool found_by_blocks(const char* field) const;
  // Whether the needle starts at one of places first to first + count - 1.
  bool found_at(const char* field, std::size_t first, std::size_t count) const;

  std::string needle_;
  std::size_t width_;
  std::size_t places_;  // where the needle may start: 0 to places_ - 1
};

}  // namespace kelv::rt::expr
