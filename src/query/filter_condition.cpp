/*
 * Binds the filter to the current work area at construction, then tests it on whichever record
 * that area reaches.
 */
#include "query/filter_condition.hpp"

#include "runtime/table/table_records.hpp"

namespace kelv::query {

FilterCondition::FilterCondition(ctx::App& app)
    : area_(app.areas.current()), condition_(app.g.filt, rt::field_slots(area_.table()), &app.vars) {}

bool FilterCondition::satisfied() { return !area_.eof() && condition_.test(area_.record()); }

}  // namespace kelv::query
