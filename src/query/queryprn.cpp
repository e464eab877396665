// QUERYPRN: a query list's step to its next record.
#include "query/filter_condition.hpp"
#include "query/query.hpp"

namespace kelv::query {

void QUERYPRN(ctx::App& app) {
  FilterCondition filt(app);
  rt::WorkArea& area = app.areas.current();
  while (!area.eof() && !filt.satisfied()) area.skip(1);
}

}  // namespace kelv::query
