#pragma once
// The query builder and its results: up to three conditions put together into FILT, the
// matches visited one by one, and the step a query list takes to its next record.

#include <string>

#include "context/app.hpp"

namespace kelv::query {

// The query builder under `title`; from the search menu any number of queries, from the
// print menu (PRNQUERY) one. On return FILT is "", order 1, the title row cleared.
void QUERY(ctx::App& app, const std::string& title);
// The matches of FILT one at a time from the current record, the first match; returns on
// Quit, standing on the record last shown.
void EDIT_QUERY(ctx::App& app);
// Moves forward from the current record, itself included, to the first record that
// satisfies FILT, or to end of file.
void QUERYPRN(ctx::App& app);

}  // namespace kelv::query
