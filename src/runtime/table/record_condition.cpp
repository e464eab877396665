/*
 * Builds a condition in member order: the watch wraps the caller's scope, parsing resolves names
 * through it, and only then is it asked whether it watches any.
 */
#include "runtime/table/record_condition.hpp"

namespace kelv::rt {

RecordCondition::RecordCondition(std::string_view text, std::vector<expr::FieldSlot> fields,
                                 expr::Scope* variables)
    : watch_(variables ? std::make_unique<expr::VariableWatch>(*variables) : nullptr),
      scope_(std::move(fields), watch_.get()),
      expression_(expr::Expression::parse(text, scope_)),
      reads_variables_(watch_ && watch_->watches_any()) {}

}  // namespace kelv::rt
