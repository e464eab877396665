#pragma once
// FILT read once over the fields of the current table, to ask about the record the table
// stands on.

#include "context/app.hpp"
#include "runtime/table/record_condition.hpp"

namespace kelv::query {

class FilterCondition {
 public:
  // The current table and FILT as they are now.
  explicit FilterCondition(ctx::App& app);

  // Whether the current record satisfies the filter; never at end of file.
  bool satisfied();

 private:
  rt::WorkArea& area_;
  rt::RecordCondition condition_;
};

}  // namespace kelv::query
