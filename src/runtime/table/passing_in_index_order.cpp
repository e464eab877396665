#include "runtime/table/passing_in_index_order.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/table/records_in_key_order.hpp"

namespace kelv::rt {
namespace {

constexpr std::size_t kSortBytes = 8 << 20;

}  // namespace

std::size_t records_worth_sorting(RecNo records, std::size_t key_width) {
  // A walk reads every entry of the index: sorting pays while the passing records are a
  // small part of the table.
  return std::min<std::size_t>(records / 16, kSortBytes / (key_width + sizeof(RecNo)));
}

void for_each_passing_in_index_order(TableFile& table, RecordCondition& condition, expr::RecordKey& key,
                                     index::IndexFile& index, std::size_t sort_at_most,
                                     const std::function<void(RecNo)>& visit) {
  const RecNo records = table.record_count();
  const std::size_t width = key.width();
  std::vector<bool> passes(std::size_t{records} + 1, false);
  bool sorting = true;
  std::vector<RecNo> passing;  // in record order while sorting
  std::string keys;            // theirs, width bytes each
  // Reserved whole, so that no growth holds two copies: only what is written takes memory.
  const std::size_t most = std::min<std::size_t>(sort_at_most, records);
  passing.reserve(most);
  keys.reserve(most * width);
  for (RecNo rec = 1; rec <= records; ++rec) {
    const std::string_view record = table.record(rec);
    if (!condition.test(record)) continue;
    passes[rec] = true;
    if (!sorting) continue;
    if (passing.size() == sort_at_most) {
      sorting = false;
      std::vector<RecNo>().swap(passing);
      std::string().swap(keys);
      continue;
    }
    passing.push_back(rec);
    keys.append(key.key_of(record));
  }
  if (!sorting) {
    index.for_each_record([&](RecNo rec) {
      if (rec <= records && passes[rec]) visit(rec);
    });
    return;
  }
  visit_in_key_order(passing, std::move(keys), width, visit);
}

}  // namespace kelv::rt
