/*
 * Cuts an expression text into tokens, one per advance() call. The constructor already takes the
 * first, so a token is current from the start. Spellings are views into the caller's text, which
 * must outlive the lexer. syntax_error() also serves the parser, so both report errors in the same
 * form.
 */
#include "runtime/expr/lexer.hpp"

#include <cctype>

#include "runtime/error/error.hpp"

namespace kelv::rt::expr {

void syntax_error(std::string_view text, std::size_t column, const std::string& what) {
  ErrorInfo info;
  info.kind = ErrorKind::Expression;
  info.description = what + " at column " + std::to_string(column);
  info.values.emplace_back(text);
  raise(std::move(info));
}

namespace {

bool is_name_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool is_name_char(char c) { return is_name_start(c) || std::isdigit(static_cast<unsigned char>(c)); }

// Only a is folded to upper case, so b must be given in upper case.
bool same_word(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

}  // namespace

void Lexer::advance() {
  while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  // Set after the blanks are skipped and before any error can be raised, so column() names the
  // token at fault.
  start_ = pos_;
  if (pos_ >= text_.size()) {
    // pos_ stays at the end, so further calls give End again.
    token_ = Token::End;
    spelling_ = {};
    return;
  }
  const char c = text_[pos_];
  const char next = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
  auto single = [&](Token t, std::size_t len) {
    token_ = t;
    spelling_ = text_.substr(pos_, len);
    pos_ += len;
  };
  if (is_name_start(c)) {
    std::size_t end = pos_;
    while (end < text_.size() && is_name_char(text_[end])) ++end;
    single(Token::Name, end - pos_);
    return;
  }
  if (c == '\'' || c == '"') {
    // Only the same quote character closes the text, so "it's" is one token. There is no escape
    // for a quote inside its own kind.
    const std::size_t close = text_.find(c, pos_ + 1);
    if (close == std::string_view::npos) syntax_error(text_, column(), "unterminated text");
    token_ = Token::Text;
    // For 'abc' at position 0, close is 4: the spelling takes 3 characters from position 1 and
    // pos_ becomes 5. Two adjacent quotes give an empty text.
    spelling_ = text_.substr(pos_ + 1, close - pos_ - 1);
    pos_ = close + 1;
    return;
  }
  // Tested before the dotted words, so .5 is a number while .T. goes on to the word search.
  if (std::isdigit(static_cast<unsigned char>(c)) ||
      (c == '.' && std::isdigit(static_cast<unsigned char>(next)))) {
    std::size_t end = pos_;
    bool dot = false;
    // A dot is taken only when a digit follows. In 1.AND. the number ends at 1, and the dot is
    // left to open the operator.
    while (end < text_.size() &&
           (std::isdigit(static_cast<unsigned char>(text_[end])) || (text_[end] == '.' && !dot &&
            end + 1 < text_.size() && std::isdigit(static_cast<unsigned char>(text_[end + 1]))))) {
      if (text_[end] == '.') dot = true;
      ++end;
    }
    single(Token::Number, end - pos_);
    return;
  }
  if (c == '.') {
    const std::size_t close = text_.find('.', pos_ + 1);
    if (close != std::string_view::npos) {
      const std::string_view word = text_.substr(pos_ + 1, close - pos_ - 1);
      // The length counts both dots: .AND. gives a word of 3 characters and a token of 5.
      const std::size_t len = close - pos_ + 1;
      if (same_word(word, "AND")) return single(Token::And, len);
      if (same_word(word, "OR")) return single(Token::Or, len);
      if (same_word(word, "NOT")) return single(Token::Not, len);
      if (same_word(word, "T") || same_word(word, "Y")) return single(Token::True, len);
      if (same_word(word, "F") || same_word(word, "N")) return single(Token::False, len);
    }
    syntax_error(text_, column(), "unknown operator");
  }
  switch (c) {
    case '+': return single(Token::Plus, 1);
    case '-': return single(Token::Minus, 1);
    case '(': return single(Token::LParen, 1);
    case ')': return single(Token::RParen, 1);
    case '$': return single(Token::Contains, 1);
    case '#': return single(Token::NotEqual, 1);
    case '=': return next == '=' ? single(Token::Identical, 2) : single(Token::Equal, 1);
    case '!': return next == '=' ? single(Token::NotEqual, 2) : single(Token::Not, 1);
    case '<':
      // Two-character operators are tried first; otherwise <> would split into Less and a stray
      // Greater.
      if (next == '>') return single(Token::NotEqual, 2);
      return next == '=' ? single(Token::LessEqual, 2) : single(Token::Less, 1);
    case '>': return next == '=' ? single(Token::GreaterEqual, 2) : single(Token::Greater, 1);
    default: break;
  }
  syntax_error(text_, column(), std::string("unexpected character '") + c + "'");
}

}  // namespace kelv::rt::expr
