/*
 * Orders texts and applies relational operators to them. texts_hold sends equality and $ to the
 * inline tests and turns the rest into a three-way result that relation_holds interprets.
 */
#include "runtime/expr/text_compare.hpp"

#include <algorithm>
#include <cstring>

namespace kelv::rt::expr {

int compare_texts(std::string_view left, std::string_view right) {
  const std::size_t n = std::min(left.size(), right.size());
  if (n > 0) {
    // Most records differ in the first character: no call for them.
    const auto l0 = static_cast<unsigned char>(left[0]), r0 = static_cast<unsigned char>(right[0]);
    // Compared as unsigned, as memcmp does, so codes above 127 sort after ASCII on both paths.
    if (l0 != r0) return l0 < r0 ? -1 : 1;
    const int c = std::memcmp(left.data(), right.data(), n);
    if (c != 0) return c;
  }
  // The shared part is equal here: "AB" against "ABC" gives -1, but "ABC" against "AB" gives 0, as
  // the extra characters are ignored.
  return left.size() < right.size() ? -1 : 0;
}

bool relation_holds(Token op, int c) {
  switch (op) {
    case Token::Equal: case Token::Identical: return c == 0;
    case Token::NotEqual: return c != 0;
    case Token::Less: return c < 0;
    case Token::Greater: return c > 0;
    case Token::LessEqual: return c <= 0;
    case Token::GreaterEqual: return c >= 0;
    default: return false;
  }
}

bool texts_hold(Token op, std::string_view left, std::string_view right) {
  if (op == Token::Equal) return texts_equal(left, right);
  if (op == Token::NotEqual) return !texts_equal(left, right);
  if (op == Token::Identical) return texts_identical(left, right);
  if (op == Token::Contains) return text_contains(right, left);
  return relation_holds(op, compare_texts(left, right));
}

}  // namespace kelv::rt::expr
