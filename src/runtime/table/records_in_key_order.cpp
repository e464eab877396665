/*
 * Gathers the passing records in file order with their keys laid end to end, sorts the keys, and
 * only then visits the records. Both functions tie a key to its record by position alone.
 */
#include "runtime/table/records_in_key_order.hpp"

#include <string>
#include <vector>

#include "runtime/index/sorted_keys.hpp"

namespace kelv::rt {

void for_each_in_key_order(TableFile& table, expr::RecordKey& key,
                           const std::function<bool(std::string_view record)>& passes,
                           const std::function<void(RecNo)>& visit) {
  const std::size_t width = key.width();
  std::vector<RecNo> passing;
  std::string keys;
  for (RecNo rec = 1; rec <= table.record_count(); ++rec) {
    const std::string_view record = table.record(rec);
    if (!passes(record)) continue;
    passing.push_back(rec);
    keys.append(key.key_of(record));
  }
  visit_in_key_order(passing, std::move(keys), width, visit);
}

void visit_in_key_order(const std::vector<RecNo>& records, std::string&& keys, std::size_t width,
                        const std::function<void(RecNo)>& visit) {
  // Gathered in record order, so equal keys stay in it.
  index::SortedKeys sorted(static_cast<std::uint32_t>(records.size()), width, [&](RecNo i, char* out) {
    // Entries count from 1: with a width of 10, entry 3 is copied from byte 20.
    keys.copy(out, width, std::size_t{i - 1} * width);
  });
  // Swapping with an empty string gives the memory back before the sort; clear() could keep it.
  std::string().swap(keys);
  sorted.sort();
  std::string scratch(width, ' ');
  // take() gives a place in `records` counted from 1, not a record number.
  for (std::size_t i = 0; i < sorted.size(); ++i) visit(records[sorted.take(i, scratch.data()) - 1]);
}

}  // namespace kelv::rt
