#pragma once
// The parsed form of an expression: a tree of nodes evaluated in place. Internal to the
// expression service; Expression owns the tree.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/expr/lexer.hpp"
#include "runtime/expr/scope.hpp"
#include "runtime/expr/text_plan.hpp"
#include "runtime/expr/value.hpp"

namespace kelv::rt::expr {

class Node {
 public:
  virtual ~Node() = default;
  // The node's value for the current state of the names it reads. Raises an Expression
  // error when operand types do not fit the operator.
  virtual Value eval() = 0;
};

using NodePtr = std::unique_ptr<Node>;

// A text, number or logical written in the expression.
NodePtr make_literal(Value value, std::string owned_text = {});
// A name bound through the caller's scope.
NodePtr make_name(Accessor accessor);
// A text field read straight from the record.
NodePtr make_record_text(RecordText field);
// Joins texts or adds numbers (+), subtracts numbers (-).
NodePtr make_arithmetic(Token op, NodePtr left, NodePtr right);
// Negates a number.
NodePtr make_negate(NodePtr operand);
// One of = == <> < > <= >= $ between two operands of the same type. A text field against
// a text written in the expression (field op 'text', or 'text' $ field), the filters the
// query builder writes, compares the record's bytes without building values.
NodePtr make_comparison(Token op, NodePtr left, NodePtr right);
NodePtr make_and(NodePtr left, NodePtr right);
NodePtr make_or(NodePtr left, NodePtr right);
NodePtr make_not(NodePtr operand);
// The plan of a node that is text fields against written texts alone, else null; valid
// as long as the node.
const TextPlan* text_plan_of(const Node& node);
// Appends to `fields` the text fields a node joins, in order, and returns true when the
// node is nothing but text fields joined by +.
bool joined_record_texts_of(const Node& node, std::vector<RecordText>& fields);

}  // namespace kelv::rt::expr
