#pragma once
// The query builder and its results: up to three conditions put together into FILT, the
// matches visited one by one, and the step a query list takes to its next record.

#include <string>

#include "context/app.hpp"

namespace kelv::query {

// What the caller does with a finished filter (FILT set); true when the builder goes on
// with a new query.
using FinishedFilter = std::function<bool(ctx::App&)>;
// The query builder under `title`. Each finished filter goes to `finished`; when none is
// handed in, to VIEWER, and the builder goes on (the search menu's any number of
// queries). On return FILT is "", order 1, the title row cleared.
void QUERY(ctx::App& app, const std::string& title, const FinishedFilter& finished = {});
// The query builder's search: the first record, in the current order and under the
// table's filter, for which FILT is true goes to the query results (EDIT_QUERY) as the
// current record, with the search kept for continuing it; else "No Matches Found".
// Then FILT and the builder's working variables are reset and the keyboard buffer holds
// one character 0.
void VIEWER(ctx::App& app);
// The matches of FILT one at a time from the current record, the first match; returns on
// Quit, standing on the record last shown.
void EDIT_QUERY(ctx::App& app);
// Moves forward from the current record, itself included, to the first record that
// satisfies FILT, or to end of file.
void QUERYPRN(ctx::App& app);

}  // namespace kelv::query
