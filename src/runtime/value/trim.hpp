#pragma once
// ALLTRIM and TRIM: blanks off both ends, or off the end only.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace kelv::rt {

// The part of s before its trailing blanks. Fields are mostly padding: the blanks are
// looked at eight bytes at a time, and the last byte that is not one is found in its word
// without a loop.
inline std::string_view without_trailing_blanks(std::string_view s) {
  constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
  std::size_t n = s.size();
  for (; n >= 8; n -= 8) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + n - 8, 8);
    if (const std::uint64_t other = word ^ kBlanks; other != 0) {
      // The text's last byte is the word's highest on a little-endian host.
      const int blanks_after = std::endian::native == std::endian::little ? std::countl_zero(other) / 8
                                                                           : std::countr_zero(other) / 8;
      return s.substr(0, n - std::size_t(blanks_after));
    }
  }
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

// The part of s between its leading and trailing blanks.
inline std::string_view trim_view(std::string_view s) {
  s = without_trailing_blanks(s);
  std::size_t first = 0;
  while (first < s.size() && s[first] == ' ') ++first;
  return s.substr(first);
}

inline std::string alltrim(std::string_view s) { return std::string(trim_view(s)); }

inline std::string rtrim(std::string_view s) { return std::string(without_trailing_blanks(s)); }

}  // namespace kelv::rt
