/*
 * Steps a held record number within the table's current count; past either end it becomes 0, which
 * next and prev do not leave.
 */
#include "runtime/table/natural_order.hpp"

#include "runtime/table/table_file.hpp"

namespace kelv::rt {

RecNo NaturalOrder::first() { return at_ = table_.record_count() > 0 ? 1 : 0; }

RecNo NaturalOrder::last() { return at_ = table_.record_count(); }

RecNo NaturalOrder::next() {
  if (at_ == 0 || at_ >= table_.record_count()) return at_ = 0;
  return ++at_;
}

RecNo NaturalOrder::prev() {
  if (at_ <= 1) return at_ = 0;
  return --at_;
}

}  // namespace kelv::rt
