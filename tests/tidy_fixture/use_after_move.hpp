// A fault the checks must catch and fail on: a string read after it was moved from.
#include <string>
#include <utility>

inline std::string moved_from(std::string s) {
  std::string t = std::move(s);
  return s + t;
}
