#pragma once
// Read access to the records of a table, for building and repositioning indexes and
// filter bitmaps without knowing the table's file.

#include <string_view>

#include "runtime/table/record_order.hpp"

namespace kelv::rt::index {

class RecordSource {
 public:
  virtual ~RecordSource() = default;
  // Records in the table, deleted ones included.
  virtual RecNo record_count() = 0;
  // Record rec (1..record_count()) as stored, deletion flag byte first; valid until the
  // next call.
  virtual std::string_view record(RecNo rec) = 0;
};

}  // namespace kelv::rt::index
