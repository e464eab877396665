#pragma once
// A table's records as the index layer reads them, and its fields as expressions bind them.

#include <vector>

#include "runtime/expr/record_scope.hpp"
#include "runtime/index/record_source.hpp"
#include "runtime/table/table_file.hpp"

namespace kelv::rt {

class TableRecords final : public index::RecordSource {
 public:
  explicit TableRecords(TableFile& table) : table_(table) {}
  RecNo record_count() override { return table_.record_count(); }
  std::string_view record(RecNo rec) override { return table_.record(rec); }

 private:
  TableFile& table_;
};

// Where each field of the table lies in its records, for RecordScope and RecordKey.
inline std::vector<expr::FieldSlot> field_slots(const TableFile& table) {
  std::vector<expr::FieldSlot> slots;
  for (const Field& f : table.fields()) {
    char type = static_cast<char>(f.type);
    if (f.type == FieldType::Memo) type = 'C';
    if (f.type == FieldType::Float) type = 'N';
    slots.push_back({f.name, f.offset, f.width, type});
  }
  return slots;
}

}  // namespace kelv::rt
