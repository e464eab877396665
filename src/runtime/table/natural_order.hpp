#pragma once
// Record-number order: the order a work area moves in when no index controls it.

#include "runtime/table/record_order.hpp"

namespace kelv::rt {

class TableFile;

class NaturalOrder final : public RecordOrder {
 public:
  // Follows the table's live record count (appends show up at once).
  explicit NaturalOrder(const TableFile& table) : table_(table) {}

  RecNo first() override;
  RecNo last() override;
  RecNo next() override;
  RecNo prev() override;
  void position_at(RecNo rec) override { at_ = rec; }

 private:
  const TableFile& table_;
  RecNo at_ = 0;
};

}  // namespace kelv::rt
