#pragma once
// Splits an expression text into tokens. Internal to the expression service.

#include <cstddef>
#include <string>
#include <string_view>

namespace kelv::rt::expr {

enum class Token {
  End, Name, Text, Number, True, False,
  And, Or, Not,                         // .AND. .OR. .NOT. (and "!")
  Plus, Minus, LParen, RParen,
  Equal, Identical, NotEqual,           // = == (<> # !=)
  Less, Greater, LessEqual, GreaterEqual, Contains,
};

class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) { advance(); }

  Token token() const { return token_; }
  // The token's text: a name as written, a literal's contents without its quotes.
  std::string_view spelling() const { return spelling_; }
  // 1-based column where the current token starts.
  std::size_t column() const { return start_ + 1; }
  // Moves to the next token; raises an Expression error on a character or literal that
  // cannot start a token.
  void advance();
  std::string_view text() const { return text_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t start_ = 0;
  Token token_ = Token::End;
  std::string_view spelling_;
};

// Raises an Expression error for `text` that names the 1-based column and what went wrong.
[[noreturn]] void syntax_error(std::string_view text, std::size_t column, const std::string& what);

}  // namespace kelv::rt::expr
