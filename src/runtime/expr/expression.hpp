#pragma once
// An expression text (a filter, a locate condition, an index key) parsed once and
// evaluated as often as wanted, each time with the current values of the names it uses.
//
// Grammar, loosest first: .OR.; .AND.; .NOT. (or "!"); the relational operators
// = == <> # != < > <= >= $ (one per level, not chained); + and -; unary -; then
// names, texts in single or double quotes, numbers, .T. .F. and parentheses.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/expr/scope.hpp"
#include "runtime/expr/value.hpp"

namespace kelv::rt::expr {

class Node;
class TextPlan;

class Expression {
 public:
  // Evaluation recurses through the parsed tree, so its size is bounded: a longer text
  // or a deeper nesting of parentheses, .NOT. and unary minus does not parse.
  static constexpr std::size_t kMaxLength = 4096;
  static constexpr std::size_t kMaxNesting = 200;

  // Parses `text`, binding every name through `scope`. Raises an Expression error naming
  // the column for a text that does not parse or is too long or too deeply nested, an
  // Undefined error for a name the scope does not know.
  static Expression parse(std::string_view text, Scope& scope);

  Expression(Expression&&) noexcept;
  Expression& operator=(Expression&&) noexcept;
  ~Expression();

  // Evaluates the expression now. A text result stays valid until the next call.
  // Raises an Expression error when operand types do not fit their operators.
  Value evaluate();
  // Evaluates a condition: raises an Expression error unless the result is logical.
  bool test();
  // Where the whole expression is text fields against written texts, its plan, which
  // tests a record's bytes without the scope (same results as test()); else null.
  const TextPlan* text_plan() const;
  // Where the whole expression is text fields joined by +, those fields in order; else
  // empty.
  std::vector<RecordText> joined_record_texts() const;
  // The text the expression was parsed from.
  const std::string& text() const { return text_; }

 private:
  Expression(std::string text, std::unique_ptr<Node> root);

  std::string text_;
  std::unique_ptr<Node> root_;
};

}  // namespace kelv::rt::expr
