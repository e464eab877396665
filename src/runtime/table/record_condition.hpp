#pragma once
// A condition over the records of one table, given as expression text (a filter, a locate
// condition): parsed once with the table's fields, any other name resolved through the
// caller's scope when parsed and read anew at every test.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/expr/expression.hpp"
#include "runtime/expr/record_scope.hpp"
#include "runtime/expr/text_plan.hpp"
#include "runtime/expr/variable_watch.hpp"

namespace kelv::rt {

class RecordCondition {
 public:
  // `variables` may be null (then only field names are known) and must outlive the
  // condition. Raises an Expression error naming the column for a text that does not
  // parse, an Undefined error for an unknown name.
  RecordCondition(std::string_view text, std::vector<expr::FieldSlot> fields, expr::Scope* variables);
  RecordCondition(const RecordCondition&) = delete;
  RecordCondition& operator=(const RecordCondition&) = delete;

  // Whether `record` (deletion flag first) satisfies the condition with the variables'
  // values now. Raises an Expression error when the result is not logical.
  bool test(std::string_view record) {
    // The query builder's filters need neither the scope nor a value.
    if (plan_) return plan_->holds(record);
    scope_.set_record(record);
    return expression_.test();
  }
  // Whether the condition reads nothing but the record's bytes and keeps nothing while it
  // tests them (a text plan): then threads may share it through test_shared.
  bool shareable() const { return plan_ != nullptr; }
  // test(), for a shareable condition, on any thread.
  bool test_shared(std::string_view record) const { return plan_->holds(record); }
  // test_shared() of each of `count` records of `length` bytes laid end to end, as 1 or 0
  // in passes[0] to passes[count - 1].
  void test_shared_each(const char* records, std::size_t count, std::size_t length, std::uint8_t* passes) const {
    plan_->holds_each(records, count, length, passes);
  }
  // The current values of every variable the condition reads; equal texts, equal results.
  std::string fingerprint() const { return watch_ ? watch_->fingerprint() : std::string(); }
  // Whether the condition reads anything besides the record.
  bool reads_variables() const { return reads_variables_; }
  const std::string& text() const { return expression_.text(); }

  // The same condition for another thread: its variables keep the values they have now
  // (FrozenValues), so it reads nothing but the record and its own copy.
  std::unique_ptr<RecordCondition> copy_with_values_now() const;

 private:
  RecordCondition(std::string_view text, std::vector<expr::FieldSlot> fields, std::unique_ptr<expr::Scope> frozen);

  std::unique_ptr<expr::Scope> frozen_;  // a copy's variables
  std::unique_ptr<expr::VariableWatch> watch_;
  expr::RecordScope scope_;
  expr::Expression expression_;
  const expr::TextPlan* plan_ = expression_.text_plan();
  bool reads_variables_ = false;
};

}  // namespace kelv::rt
