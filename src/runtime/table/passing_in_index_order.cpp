#include "runtime/table/passing_in_index_order.hpp"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "runtime/table/parallel_pass.hpp"
#include "runtime/table/records_in_key_order.hpp"
#include "runtime/table/table_records.hpp"

namespace kelv::rt {
namespace {

constexpr std::size_t kSortBytes = 8 << 20;

// What one range of the pass gathers: its passing records and, while sorting, their keys.
struct Gathered {
  std::unique_ptr<RecordCondition> own_condition;
  std::unique_ptr<expr::RecordKey> own_key;
  RecordCondition* condition = nullptr;  // null: the caller's, shared (test_shared)
  expr::RecordKey* key = nullptr;
  std::vector<RecNo> passing;  // in record order
  std::string keys;            // theirs, width bytes each
};

}  // namespace

std::size_t records_worth_sorting(RecNo records, std::size_t key_width) {
  // A walk reads every entry of the index: sorting pays while the passing records are a
  // small part of the table.
  return std::min<std::size_t>(records / 16, kSortBytes / (key_width + sizeof(RecNo)));
}

void for_each_passing_in_index_order(TableFile& table, RecordCondition& condition, expr::RecordKey& key,
                                     index::IndexFile& index, std::size_t sort_at_most,
                                     const std::function<void(RecNo)>& visit, std::size_t parts) {
  const RecNo records = table.record_count();
  const std::size_t width = key.width();
  if (parts == 0) parts = pass_ranges(records);
  const std::vector<RecordRange> ranges = split_records(records, parts);
  std::vector<Gathered> gathered(ranges.size());
  for (std::size_t p = 0; p < ranges.size(); ++p) {
    Gathered& g = gathered[p];
    if (p == 0) {
      g.condition = &condition;
      g.key = &key;
    } else {
      if (!condition.shareable()) g.own_condition = condition.copy_with_values_now();
      g.own_key = std::make_unique<expr::RecordKey>(key.expression(), field_slots(table), table.record_length());
      g.condition = g.own_condition.get();
      g.key = g.own_key.get();
    }
    // Reserved whole, so that no growth holds two copies: only what is written takes memory.
    const std::size_t most = std::min<std::size_t>(sort_at_most, ranges[p].count);
    g.passing.reserve(most);
    g.keys.reserve(most * width);
  }

  std::vector<std::uint64_t> passes((std::size_t{records} + 63) / 64, 0);  // bit rec - 1
  std::atomic<std::size_t> passed{0};
  std::atomic<bool> sorting{true};
  parallel_pass(table, ranges, [&](std::size_t part, const RecordChunk& chunk) {
    Gathered& g = gathered[part];
    const bool gathering = sorting.load(std::memory_order_relaxed);
    std::size_t here = 0;
    for (RecNo rec = chunk.first(); rec < chunk.first() + chunk.count(); ++rec) {
      const std::string_view record = chunk.record(rec);
      if (!(g.condition ? g.condition->test(record) : condition.test_shared(record))) continue;
      passes[(rec - 1) / 64] |= std::uint64_t{1} << ((rec - 1) % 64);
      ++here;
      if (!gathering) continue;
      g.passing.push_back(rec);
      g.keys.append(g.key->key_of(record));
    }
    if (passed.fetch_add(here, std::memory_order_relaxed) + here > sort_at_most)
      sorting.store(false, std::memory_order_relaxed);
    if (!sorting.load(std::memory_order_relaxed) && g.passing.capacity() > 0) {
      std::vector<RecNo>().swap(g.passing);
      std::string().swap(g.keys);
    }
  });
  if (passed.load() > sort_at_most) {
    gathered.clear();
    index.for_each_record([&](RecNo rec) {
      if (rec <= records && (passes[(rec - 1) / 64] >> ((rec - 1) % 64) & 1)) visit(rec);
    });
    return;
  }
  std::vector<std::uint64_t>().swap(passes);

  // The ranges joined in record order; each range's keys freed as they are taken.
  std::vector<RecNo> passing;
  std::string keys;
  passing.reserve(passed.load());
  keys.reserve(passed.load() * width);
  for (Gathered& g : gathered) {
    passing.insert(passing.end(), g.passing.begin(), g.passing.end());
    keys.append(g.keys);
    std::vector<RecNo>().swap(g.passing);
    std::string().swap(g.keys);
  }
  gathered.clear();
  visit_in_key_order(passing, std::move(keys), width, visit);
}

}  // namespace kelv::rt
