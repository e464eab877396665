#pragma once
// The system's comparison of texts. Exact comparison is never switched on, so every
// relational operator but "==" looks only at as many characters of the left text as the
// right one has: "POLICE DEPT" = "POLICE" holds, and anything = "" holds. All comparisons
// are by character code, case-sensitive.

#include <cstddef>
#include <cstring>
#include <string_view>

#include "runtime/expr/lexer.hpp"

namespace kelv::rt::expr {

// Negative, zero or positive as left is below, equal to or above right, comparing only
// the first right.size() characters of left. A left text that is a proper beginning of
// right compares below it.
int compare_texts(std::string_view left, std::string_view right);

// "=": whether the first right.size() characters of left are right's (compare_texts is 0),
// without ordering them: most filters' test.
inline bool texts_equal(std::string_view left, std::string_view right) {
  if (left.size() < right.size()) return false;
  // Written texts are short, and most records differ in their first characters: a loop
  // is quicker than a call.
  for (std::size_t i = 0; i < right.size(); ++i)
    if (left[i] != right[i]) return false;
  return true;
}

// "==": same length and same characters.
inline bool texts_identical(std::string_view left, std::string_view right) {
  // Most records differ in the first character: no call for them.
  return left.size() == right.size() && (left.empty() || (left[0] == right[0] && left == right));
}

// "$": whether needle occurs anywhere in haystack.
inline bool text_contains(std::string_view haystack, std::string_view needle) {
  if (needle.empty()) return true;
  if (needle.size() > haystack.size()) return false;
  // Fields are short: a loop over the first character is quicker than a search's calls.
  const char first = needle[0];
  const std::size_t rest = needle.size() - 1;
  const std::size_t last = haystack.size() - needle.size();
  for (std::size_t i = 0; i <= last; ++i)
    if (haystack[i] == first && std::memcmp(haystack.data() + i + 1, needle.data() + 1, rest) == 0) return true;
  return false;
}

// Whether the relation op (= == <> < > <= >=) holds for a three-way comparison result c.
bool relation_holds(Token op, int c);

// Whether `left op right` holds for texts, op one of = == <> < > <= >= $.
bool texts_hold(Token op, std::string_view left, std::string_view right);

}  // namespace kelv::rt::expr
