#include "runtime/expr/text_compare.hpp"

#include <algorithm>
#include <cstring>

namespace kelv::rt::expr {

int compare_texts(std::string_view left, std::string_view right) {
  const std::size_t n = std::min(left.size(), right.size());
  if (n > 0) {
    // Most records differ in the first character: no call for them.
    const auto l0 = static_cast<unsigned char>(left[0]), r0 = static_cast<unsigned char>(right[0]);
    if (l0 != r0) return l0 < r0 ? -1 : 1;
    const int c = std::memcmp(left.data(), right.data(), n);
    if (c != 0) return c;
  }
  return left.size() < right.size() ? -1 : 0;
}

}  // namespace kelv::rt::expr
