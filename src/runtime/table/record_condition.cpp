/*
 * Builds a condition by parsing its text over a scope of the table's fields, with a watch standing
 * between that scope and the variables. A copy parses the same text again over values frozen from
 * that watch.
 */
#include "runtime/table/record_condition.hpp"

#include "runtime/expr/frozen_values.hpp"

namespace kelv::rt {

RecordCondition::RecordCondition(std::string_view text, std::vector<expr::FieldSlot> fields,
                                 expr::Scope* variables)
    : watch_(variables ? std::make_unique<expr::VariableWatch>(*variables) : nullptr),
      scope_(std::move(fields), watch_.get()),
      expression_(expr::Expression::parse(text, scope_)),
      reads_variables_(watch_ && watch_->watches_any()) {}

// The members are built in the order the class declares them, so frozen_ exists before the watch
// that refers to it and is destroyed after it.
RecordCondition::RecordCondition(std::string_view text, std::vector<expr::FieldSlot> fields,
                                 std::unique_ptr<expr::Scope> frozen)
    : frozen_(std::move(frozen)),
      watch_(frozen_ ? std::make_unique<expr::VariableWatch>(*frozen_) : nullptr),
      scope_(std::move(fields), watch_.get()),
      expression_(expr::Expression::parse(text, scope_)),
      reads_variables_(watch_ && watch_->watches_any()) {}

std::unique_ptr<RecordCondition> RecordCondition::copy_with_values_now() const {
  std::unique_ptr<expr::Scope> frozen;
  // Without a watch the copy gets a null scope and, like its source, knows only field names.
  if (watch_) frozen = std::make_unique<expr::FrozenValues>(*watch_);
  return std::unique_ptr<RecordCondition>(new RecordCondition(text(), scope_.fields(), std::move(frozen)));
}

}  // namespace kelv::rt
