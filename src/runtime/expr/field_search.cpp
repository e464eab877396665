#include "runtime/expr/field_search.hpp"

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "runtime/expr/text_compare.hpp"

namespace kelv::rt::expr {
namespace {

// Bytes side by side (the compiler's vector extension: SSE2 on x86-64, plain code
// elsewhere).
using Bytes16 = unsigned char __attribute__((vector_size(16)));
using Bytes8 = unsigned char __attribute__((vector_size(8)));
template <std::size_t Lanes>
struct Block {
  using Bytes = std::conditional_t<Lanes == 16, Bytes16, Bytes8>;
  static_assert(sizeof(Bytes) == Lanes);

  static Bytes load(const char* at) {
    Bytes b;
    std::memcpy(&b, at, Lanes);
    return b;
  }
  static Bytes splat(char c) {
    Bytes b;
    std::memset(&b, static_cast<unsigned char>(c), Lanes);
    return b;
  }
  // Whether any lane of a comparison's result is set.
  template <class Mask>
  static bool any(Mask m) {
    std::uint64_t words[Lanes / 8];
    std::memcpy(words, &m, Lanes);
    std::uint64_t all = 0;
    for (std::uint64_t w : words) all |= w;
    return all != 0;
  }
};

}  // namespace

FieldSearch::FieldSearch(std::string_view needle, std::size_t width)
    : needle_(needle), width_(width), places_(needle.size() <= width ? width - needle.size() + 1 : 0) {}

bool FieldSearch::found_at(const char* field, std::size_t first, std::size_t count) const {
  const std::size_t m = needle_.size();
  for (std::size_t p = first; p < first + count; ++p)
    if (field[p] == needle_[0] && field[p + m - 1] == needle_[m - 1] &&
        std::memcmp(field + p, needle_.data(), m) == 0)
      return true;
  return false;
}

template <std::size_t Lanes>
bool FieldSearch::found_by_blocks(const char* field) const {
  using B = Block<Lanes>;
  const std::size_t last_at = needle_.size() - 1;
  const typename B::Bytes first = B::splat(needle_[0]), last = B::splat(needle_[last_at]);
  // Blocks of Lanes places; the last one ends at the last place, overlapping the one
  // before it, so that no load reaches past the field.
  const auto block_holds = [&](std::size_t at) {
    const auto both = (B::load(field + at) == first) & (B::load(field + at + last_at) == last);
    return B::any(both) && found_at(field, at, Lanes);
  };
  std::size_t at = 0;
  for (; at + Lanes <= places_; at += Lanes)
    if (block_holds(at)) return true;
  return at < places_ && block_holds(places_ - Lanes);
}

bool FieldSearch::found_in(const char* field) const {
  if (needle_.empty()) return true;
  if (places_ >= 16) return found_by_blocks<16>(field);
  if (places_ >= 8) return found_by_blocks<8>(field);
  return text_contains(std::string_view(field, width_), needle_);
}

}  // namespace kelv::rt::expr
