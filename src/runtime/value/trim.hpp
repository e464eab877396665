#pragma once
// ALLTRIM and TRIM: blanks off both ends, or off the end only.

#include <string>
#include <string_view>

namespace kelv::rt {

// The part of s between its leading and trailing blanks.
inline std::string_view trim_view(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

inline std::string alltrim(std::string_view s) { return std::string(trim_view(s)); }

inline std::string rtrim(std::string_view s) {
  const std::size_t last = s.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}

}  // namespace kelv::rt
