#include "runtime/expr/nodes.hpp"

#include "runtime/error/error.hpp"
#include "runtime/expr/text_compare.hpp"

namespace kelv::rt::expr {

namespace {

const char* operator_text(Token op) {
  switch (op) {
    case Token::Plus: return "+";
    case Token::Minus: return "-";
    case Token::Equal: return "=";
    case Token::Identical: return "==";
    case Token::NotEqual: return "<>";
    case Token::Less: return "<";
    case Token::Greater: return ">";
    case Token::LessEqual: return "<=";
    case Token::GreaterEqual: return ">=";
    case Token::Contains: return "$";
    case Token::And: return ".AND.";
    case Token::Or: return ".OR.";
    case Token::Not: return ".NOT.";
    default: return "?";
  }
}

[[noreturn]] void type_error(Token op, Type left, Type right) {
  ErrorInfo info;
  info.kind = ErrorKind::Expression;
  info.description = std::string("wrong operand types for ") + operator_text(op);
  info.values = {type_name(left), type_name(right)};
  raise(std::move(info));
}

bool as_logical(Node& node, Token op) {
  const Value v = node.eval();
  if (v.type != Type::Logical) type_error(op, v.type, Type::Logical);
  return v.logical;
}

class Literal final : public Node {
 public:
  Literal(Value value, std::string owned) : value_(value), owned_(std::move(owned)) {
    if (value_.type == Type::Text) value_.text = owned_;
  }
  Value eval() override { return value_; }
  const Value& value() const { return value_; }

 private:
  Value value_;
  std::string owned_;
};

class Name final : public Node {
 public:
  explicit Name(Accessor accessor) : accessor_(std::move(accessor)) {}
  Value eval() override { return accessor_(); }

 private:
  Accessor accessor_;
};

class RecordTextNode final : public Node {
 public:
  explicit RecordTextNode(RecordText field) : field_(field) {}
  Value eval() override { return Value::of_text(field_.bytes()); }
  const RecordText& field() const { return field_; }

 private:
  RecordText field_;
};

class Arithmetic final : public Node {
 public:
  Arithmetic(Token op, NodePtr l, NodePtr r) : op_(op), left_(std::move(l)), right_(std::move(r)) {}
  Value eval() override {
    const Value l = left_->eval();
    if (l.type == Type::Text && op_ == Token::Plus) {
      // Copy the left text before the right side may reuse what it points into.
      buffer_.assign(l.text);
      const Value r = right_->eval();
      if (r.type != Type::Text) type_error(op_, l.type, r.type);
      buffer_.append(r.text);
      return Value::of_text(buffer_);
    }
    const Value r = right_->eval();
    if (l.type != Type::Number || r.type != Type::Number) type_error(op_, l.type, r.type);
    return Value::of_number(op_ == Token::Plus ? l.number + r.number : l.number - r.number);
  }

 private:
  Token op_;
  NodePtr left_, right_;
  std::string buffer_;  // reused, so a joined key costs no allocation once grown
};

class Negate final : public Node {
 public:
  explicit Negate(NodePtr operand) : operand_(std::move(operand)) {}
  Value eval() override {
    const Value v = operand_->eval();
    if (v.type != Type::Number) type_error(Token::Minus, v.type, Type::Number);
    return Value::of_number(-v.number);
  }

 private:
  NodePtr operand_;
};

template <typename T>
int three_way(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Whether the relation op holds for a three-way comparison result c.
bool holds(Token op, int c) {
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
  if (op == Token::Identical) return texts_identical(left, right);
  if (op == Token::Contains) return text_contains(right, left);
  return holds(op, compare_texts(left, right));
}

class Comparison final : public Node {
 public:
  Comparison(Token op, NodePtr l, NodePtr r) : op_(op), left_(std::move(l)), right_(std::move(r)) {}
  Value eval() override {
    const Value l = left_->eval();
    const Value r = right_->eval();
    if (l.type != r.type) type_error(op_, l.type, r.type);
    if (l.type == Type::Text) return Value::of_logical(texts_hold(op_, l.text, r.text));
    if (op_ == Token::Contains) type_error(op_, l.type, r.type);
    if (l.type == Type::Number) return Value::of_logical(holds(op_, three_way(l.number, r.number)));
    if (op_ != Token::Equal && op_ != Token::Identical && op_ != Token::NotEqual)
      type_error(op_, l.type, r.type);
    return Value::of_logical(holds(op_, l.logical == r.logical ? 0 : 1));
  }

 private:
  Token op_;
  NodePtr left_, right_;
};

// A text field and a written text: the same results as Comparison, straight from the
// record's bytes. The operands keep their places (the field on the left, or on the right
// of "$").
class FieldTextComparison final : public Node {
 public:
  FieldTextComparison(Token op, RecordText field, bool field_left, NodePtr literal, std::string_view text)
      : op_(op), field_(field), field_left_(field_left), literal_(std::move(literal)), text_(text) {}
  Value eval() override {
    const std::string_view bytes = field_.bytes();
    return Value::of_logical(field_left_ ? texts_hold(op_, bytes, text_) : texts_hold(op_, text_, bytes));
  }

 private:
  Token op_;
  RecordText field_;
  bool field_left_;
  NodePtr literal_;  // owns text_
  std::string_view text_;
};

const Literal* text_literal(const NodePtr& node) {
  const auto* literal = dynamic_cast<const Literal*>(node.get());
  return literal && literal->value().type == Type::Text ? literal : nullptr;
}

class And final : public Node {
 public:
  And(NodePtr l, NodePtr r) : left_(std::move(l)), right_(std::move(r)) {}
  Value eval() override {
    return Value::of_logical(as_logical(*left_, Token::And) && as_logical(*right_, Token::And));
  }

 private:
  NodePtr left_, right_;
};

class Or final : public Node {
 public:
  Or(NodePtr l, NodePtr r) : left_(std::move(l)), right_(std::move(r)) {}
  Value eval() override {
    return Value::of_logical(as_logical(*left_, Token::Or) || as_logical(*right_, Token::Or));
  }

 private:
  NodePtr left_, right_;
};

class Not final : public Node {
 public:
  explicit Not(NodePtr operand) : operand_(std::move(operand)) {}
  Value eval() override { return Value::of_logical(!as_logical(*operand_, Token::Not)); }

 private:
  NodePtr operand_;
};

}  // namespace

NodePtr make_literal(Value value, std::string owned_text) {
  return std::make_unique<Literal>(value, std::move(owned_text));
}
NodePtr make_name(Accessor accessor) { return std::make_unique<Name>(std::move(accessor)); }
NodePtr make_arithmetic(Token op, NodePtr l, NodePtr r) {
  return std::make_unique<Arithmetic>(op, std::move(l), std::move(r));
}
NodePtr make_negate(NodePtr operand) { return std::make_unique<Negate>(std::move(operand)); }
NodePtr make_record_text(RecordText field) { return std::make_unique<RecordTextNode>(field); }
NodePtr make_comparison(Token op, NodePtr l, NodePtr r) {
  const auto* left_field = dynamic_cast<const RecordTextNode*>(l.get());
  const auto* right_field = dynamic_cast<const RecordTextNode*>(r.get());
  if (left_field && text_literal(r)) {
    const std::string_view text = text_literal(r)->value().text;
    return std::make_unique<FieldTextComparison>(op, left_field->field(), true, std::move(r), text);
  }
  if (right_field && text_literal(l)) {
    const std::string_view text = text_literal(l)->value().text;
    return std::make_unique<FieldTextComparison>(op, right_field->field(), false, std::move(l), text);
  }
  return std::make_unique<Comparison>(op, std::move(l), std::move(r));
}
NodePtr make_and(NodePtr l, NodePtr r) { return std::make_unique<And>(std::move(l), std::move(r)); }
NodePtr make_or(NodePtr l, NodePtr r) { return std::make_unique<Or>(std::move(l), std::move(r)); }
NodePtr make_not(NodePtr operand) { return std::make_unique<Not>(std::move(operand)); }

}  // namespace kelv::rt::expr
