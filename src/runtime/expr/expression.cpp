/*
 * Parses by recursive descent, with one method for each level of precedence from parse_or() down
 * to parse_primary(). Each method returns the tree of what it consumed and leaves the lexer on the
 * first token it did not use. Names are looked up in the scope during the parse, so an unknown one
 * fails before anything is evaluated. The tree and a copy of the text then form an Expression,
 * whose methods all work from the root node.
 */
#include "runtime/expr/expression.hpp"

#include <charconv>

#include "runtime/error/error.hpp"
#include "runtime/expr/lexer.hpp"
#include "runtime/expr/nodes.hpp"

namespace kelv::rt::expr {

namespace {

bool is_relational(Token t) {
  switch (t) {
    case Token::Equal: case Token::Identical: case Token::NotEqual: case Token::Less:
    case Token::Greater: case Token::LessEqual: case Token::GreaterEqual: case Token::Contains:
      return true;
    default:
      return false;
  }
}

class Parser {
 public:
  Parser(std::string_view text, Scope& scope) : lex_(text), scope_(scope) {}

  NodePtr parse_all() {
    if (lex_.token() == Token::End) fail("empty expression");
    NodePtr root = parse_or();
    // parse_or() stops at the first token it cannot use, so "a b" would otherwise pass as just
    // "a".
    if (lex_.token() != Token::End) fail("unexpected '" + std::string(lex_.spelling()) + "'");
    return root;
  }

 private:
  [[noreturn]] void fail(const std::string& what) { syntax_error(lex_.text(), lex_.column(), what); }

  // Counts one level of nesting while it lives.
  class Nested {
   public:
    explicit Nested(Parser& p) : p_(p) {
      // 200 open levels pass and the 201st fails. The count falls again when a level closes, so
      // groups side by side do not add up.
      if (++p_.depth_ > Expression::kMaxNesting) p_.fail("nested too deeply");
    }
    ~Nested() { --p_.depth_; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;

   private:
    Parser& p_;
  };

  NodePtr parse_or() {
    NodePtr left = parse_and();
    while (lex_.token() == Token::Or) {
      lex_.advance();
      // The tree so far becomes the left operand, which makes chains group from the left;
      // parse_and() and parse_sum() do the same, so a - b - c is (a - b) - c.
      left = make_or(std::move(left), parse_and());
    }
    return left;
  }

  NodePtr parse_and() {
    NodePtr left = parse_not();
    while (lex_.token() == Token::And) {
      lex_.advance();
      left = make_and(std::move(left), parse_not());
    }
    return left;
  }

  NodePtr parse_not() {
    if (lex_.token() == Token::Not) {
      const Nested nested(*this);
      lex_.advance();
      // The operand is a whole relation, so .NOT. a = b negates the comparison and not a alone.
      // Calling itself allows .NOT. .NOT. a, one nesting level each.
      return make_not(parse_not());
    }
    return parse_relation();
  }

  NodePtr parse_relation() {
    NodePtr left = parse_sum();
    if (!is_relational(lex_.token())) return left;
    const Token op = lex_.token();
    lex_.advance();
    NodePtr right = parse_sum();
    // a = b = c fails here, while (a = b) = c parses, because the parentheses make the first
    // comparison a primary.
    if (is_relational(lex_.token())) fail("relational operators cannot be chained");
    return make_comparison(op, std::move(left), std::move(right));
  }

  NodePtr parse_sum() {
    NodePtr left = parse_unary();
    while (lex_.token() == Token::Plus || lex_.token() == Token::Minus) {
      const Token op = lex_.token();
      lex_.advance();
      left = make_arithmetic(op, std::move(left), parse_unary());
    }
    return left;
  }

  NodePtr parse_unary() {
    if (lex_.token() == Token::Minus) {
      const Nested nested(*this);
      lex_.advance();
      return make_negate(parse_unary());
    }
    return parse_primary();
  }

  NodePtr parse_primary() {
    // Taken before any advance(), which replaces the lexer's current token.
    const std::string_view spelling = lex_.spelling();
    switch (lex_.token()) {
      case Token::Text: {
        // The characters are handed over as a string of their own, since the spelling is only a
        // view.
        NodePtr n = make_literal(Value::of_text({}), std::string(spelling));
        lex_.advance();
        return n;
      }
      case Token::Number: {
        double value = 0;
        // Unlike strtod, from_chars reads a period as the decimal point whatever the locale.
        std::from_chars(spelling.data(), spelling.data() + spelling.size(), value);
        lex_.advance();
        return make_literal(Value::of_number(value));
      }
      case Token::True: case Token::False: {
        const bool value = lex_.token() == Token::True;
        lex_.advance();
        return make_literal(Value::of_logical(value));
      }
      case Token::Name: {
        // Asked before bind(), so that a name the scope can describe as record text becomes a node
        // that text_plan() and joined_record_texts() can recognize.
        if (const std::optional<RecordText> field = scope_.record_text(spelling)) {
          lex_.advance();
          return make_record_text(*field);
        }
        Accessor accessor = scope_.bind(spelling);
        if (!accessor) {
          ErrorInfo info;
          info.kind = ErrorKind::Undefined;
          // Raised while the name is still the current token, so column() points at it.
          info.description = "unknown name at column " + std::to_string(lex_.column());
          info.values = {std::string(spelling), std::string(lex_.text())};
          raise(std::move(info));
        }
        lex_.advance();
        return make_name(std::move(accessor));
      }
      case Token::LParen: {
        const Nested nested(*this);
        lex_.advance();
        // Starts again at the loosest level, so any expression may stand inside the parentheses.
        NodePtr inner = parse_or();
        if (lex_.token() != Token::RParen) fail("expected ')'");
        lex_.advance();
        return inner;
      }
      case Token::End:
        fail("unexpected end of expression");
      default:
        fail("unexpected '" + std::string(spelling) + "'");
    }
  }

  Lexer lex_;
  Scope& scope_;
  std::size_t depth_ = 0;
};

}  // namespace

Expression Expression::parse(std::string_view text, Scope& scope) {
  // The length also bounds what kMaxNesting does not count: a chain like a+b+c deepens the tree by
  // one level per operator. 4096 characters hold at most 2048 one-letter names, thus 2047 such
  // levels.
  if (text.size() > kMaxLength)
    syntax_error(text.substr(0, 40), kMaxLength + 1, "longer than " + std::to_string(kMaxLength) + " characters");
  Parser parser(text, scope);
  NodePtr root = parser.parse_all();
  return Expression(std::string(text), std::move(root));
}

Expression::Expression(std::string text, std::unique_ptr<Node> root)
    : text_(std::move(text)), root_(std::move(root)) {}
// The moves and the destructor are defaulted here because unique_ptr needs the complete Node to
// delete it, and the header only declares that type.
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;
Expression::~Expression() = default;

const TextPlan* Expression::text_plan() const { return text_plan_of(*root_); }

std::vector<RecordText> Expression::joined_record_texts() const {
  std::vector<RecordText> fields;
  // Cleared on failure so that a caller gets either the full list or an empty one, never part of
  // it.
  if (!joined_record_texts_of(*root_, fields)) fields.clear();
  return fields;
}

Value Expression::evaluate() { return root_->eval(); }

bool Expression::test() {
  const Value v = root_->eval();
  // There is no conversion to a truth value: a condition that yields a number raises, even if it
  // is not zero.
  if (v.type != Type::Logical) {
    ErrorInfo info;
    info.kind = ErrorKind::Expression;
    info.description = std::string("condition is not logical but ") + type_name(v.type);
    info.values = {text_};
    raise(std::move(info));
  }
  return v.logical;
}

}  // namespace kelv::rt::expr
