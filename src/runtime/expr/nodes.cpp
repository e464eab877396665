/*
 * Builds the nodes of an expression tree and evaluates them by recursion: an operator node asks
 * its operands for values, checks their types and combines them. The make_ functions choose the
 * node class, and a text field compared with a written text becomes a TextTerms rather than a
 * Comparison. make_and and make_or merge neighbouring TextTerms, so a filter made of such tests
 * can shrink to one node holding one plan, which text_plan_of hands out. Texts travel as views,
 * for instance into a literal, a join's buffer or the record, so a result lasts only while its
 * source is unchanged.
 */
#include "runtime/expr/nodes.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/error/error.hpp"
#include "runtime/expr/text_compare.hpp"
#include "runtime/expr/text_plan.hpp"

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

// Never returns, so callers carry on after a failed check as if the types fit. Where an operator
// wants one fixed type, the caller passes that expected type as `right`.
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
    // The view is taken from the member, after the move: a short string may keep its bytes inside
    // the string object, so a view of the parameter could be left dangling. A text literal thus
    // takes its characters from `owned`, whatever view `value` carried.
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
  // The left type picks the operation: a text with + joins, and everything else must be two
  // numbers, so text - text and number + text both end in type_error.
  Value eval() override {
    const Value l = left_->eval();
    if (l.type == Type::Text && op_ == Token::Plus) {
      // Copy the left text before the right side may reuse what it points into.
      buffer_.assign(l.text);
      const Value r = right_->eval();
      if (r.type != Type::Text) type_error(op_, l.type, r.type);
      buffer_.append(r.text);
      // The result views buffer_, so the next eval() of this node overwrites it. Joining "AB" and
      // "CD" leaves "ABCD" there.
      return Value::of_text(buffer_);
    }
    const Value r = right_->eval();
    if (l.type != Type::Number || r.type != Type::Number) type_error(op_, l.type, r.type);
    return Value::of_number(op_ == Token::Plus ? l.number + r.number : l.number - r.number);
  }
  Token op() const { return op_; }
  const Node& left() const { return *left_; }
  const Node& right() const { return *right_; }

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
  // Uses < alone, so two values of which neither is less count as equal. 2 against 5 gives -1, 5
  // against 2 gives 1.
  return a < b ? -1 : (b < a ? 1 : 0);
}

class Comparison final : public Node {
 public:
  Comparison(Token op, NodePtr l, NodePtr r) : op_(op), left_(std::move(l)), right_(std::move(r)) {}
  Value eval() override {
    const Value l = left_->eval();
    const Value r = right_->eval();
    if (l.type != r.type) type_error(op_, l.type, r.type);
    if (l.type == Type::Text) return Value::of_logical(texts_hold(op_, l.text, r.text));
    // Has to precede relation_holds, which answers false for $ and would turn a type error into a
    // plain "no".
    if (op_ == Token::Contains) type_error(op_, l.type, r.type);
    if (l.type == Type::Number) return Value::of_logical(relation_holds(op_, three_way(l.number, r.number)));
    // Logicals have no order, so only the equality tests are let through. Unequal ones give 1
    // below, which makes <> hold and = fail.
    if (op_ != Token::Equal && op_ != Token::Identical && op_ != Token::NotEqual)
      type_error(op_, l.type, r.type);
    return Value::of_logical(relation_holds(op_, l.logical == r.logical ? 0 : 1));
  }

 private:
  Token op_;
  NodePtr left_, right_;
};

// Text fields against written texts (TextPlan), read from the record the scope reads.
class TextTerms final : public Node {
 public:
  TextTerms(const std::string_view* record, TextPlan::Term term) : record_(record), plan_(std::move(term)) {}
  Value eval() override { return Value::of_logical(plan_.holds(*record_)); }
  // this .AND. other, when the result keeps the form.
  bool and_with(TextTerms& other) { return record_ == other.record_ && plan_.and_with(other.plan_); }
  // this .OR. other, when both read one record.
  bool or_with(TextTerms& other) {
    if (record_ != other.record_) return false;
    plan_.or_with(other.plan_);
    return true;
  }
  const TextPlan& plan() const { return plan_; }

 private:
  // Points at the scope's own view, not at the bytes, so a record set later is seen without
  // rebuilding the node. Equal pointers mean the same scope record, which is what lets two plans
  // merge.
  const std::string_view* record_;
  TextPlan plan_;
};

// Null also for a number or logical literal: comparing a text field with one then goes to
// Comparison, which raises the type error at evaluation.
const Literal* text_literal(const NodePtr& node) {
  const auto* literal = dynamic_cast<const Literal*>(node.get());
  return literal && literal->value().type == Type::Text ? literal : nullptr;
}

class And final : public Node {
 public:
  And(NodePtr l, NodePtr r) : left_(std::move(l)), right_(std::move(r)) {}
  Value eval() override {
    // && stops at a false left side, so the right side is not evaluated and a type error in it is
    // not raised. The plans may reorder tests freely only because their terms raise no errors.
    return Value::of_logical(as_logical(*left_, Token::And) && as_logical(*right_, Token::And));
  }

 private:
  NodePtr left_, right_;
};

class Or final : public Node {
 public:
  Or(NodePtr l, NodePtr r) : left_(std::move(l)), right_(std::move(r)) {}
  Value eval() override {
    // A true left side settles the result, and the right side is then neither evaluated nor
    // type-checked.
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
  // Copies all it needs from the two nodes, the written text included, because both operands are
  // destroyed when make_comparison returns.
  const auto terms = [op](const RecordText& field, bool field_left, const Literal& text) {
    return std::make_unique<TextTerms>(
        field.record, TextPlan::Term{op, field_left, field.offset, field.width, std::string(text.value().text)});
  };
  if (left_field && text_literal(r)) return terms(left_field->field(), true, *text_literal(r));
  // Keeps which side the field was on, since the relations are not symmetric: 'AB' $ field looks
  // for AB in the field, while field $ 'AB' looks for the field in AB.
  if (right_field && text_literal(l)) return terms(right_field->field(), false, *text_literal(l));
  return std::make_unique<Comparison>(op, std::move(l), std::move(r));
}
NodePtr make_and(NodePtr l, NodePtr r) {
  auto* left = dynamic_cast<TextTerms*>(l.get());
  auto* right = dynamic_cast<TextTerms*>(r.get());
  // On success the left node has absorbed the right one's terms and stands for both, and the
  // emptied right node is dropped on return. On failure both are untouched, so they can still be
  // wrapped in an And.
  if (left && right && left->and_with(*right)) return l;
  return std::make_unique<And>(std::move(l), std::move(r));
}
NodePtr make_or(NodePtr l, NodePtr r) {
  auto* left = dynamic_cast<TextTerms*>(l.get());
  auto* right = dynamic_cast<TextTerms*>(r.get());
  // Any two plans can be joined by .OR., so this falls through only when a side is no TextTerms or
  // the two read different records.
  if (left && right && left->or_with(*right)) return l;
  return std::make_unique<Or>(std::move(l), std::move(r));
}
// A plan has no negated form, so even a negated TextTerms becomes a Not. text_plan_of gives null
// for it, and an .AND. or .OR. above it builds an ordinary node.
NodePtr make_not(NodePtr operand) { return std::make_unique<Not>(std::move(operand)); }

const TextPlan* text_plan_of(const Node& node) {
  const auto* terms = dynamic_cast<const TextTerms*>(&node);
  return terms ? &terms->plan() : nullptr;
}

bool joined_record_texts_of(const Node& node, std::vector<RecordText>& fields) {
  if (const auto* field = dynamic_cast<const RecordTextNode*>(&node)) {
    fields.push_back(field->field());
    return true;
  }
  const auto* join = dynamic_cast<const Arithmetic*>(&node);
  // Left before right keeps the fields in the order their bytes are joined. A failure can come
  // after some fields were appended, as when the left side is a field and the right a literal, so
  // `fields` means something only when the result is true.
  return join && join->op() == Token::Plus && joined_record_texts_of(join->left(), fields) &&
         joined_record_texts_of(join->right(), fields);
}

}  // namespace kelv::rt::expr
