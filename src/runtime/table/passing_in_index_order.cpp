#include "runtime/table/passing_in_index_order.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runtime/index/sorted_keys.hpp"
#include "runtime/index/unfilled_vector.hpp"
#include "runtime/table/parallel_pass.hpp"
#include "runtime/table/table_records.hpp"

namespace kelv::rt {
namespace {

constexpr std::size_t kSortBytes = 8 << 20;
constexpr std::size_t kSortedPerThread = 512;  // fewer keys sort quicker on one thread
constexpr RecNo kTestedAtOnce = 2048;

// What one range of the pass gathers: its passing records and, while sorting, their
// keys, at its own place in the pass's room for them.
struct Gathered {
  std::unique_ptr<RecordCondition> own_condition;
  std::unique_ptr<expr::RecordKey> own_key;
  RecordCondition* condition = nullptr;  // null: the caller's, shared (test_shared_each)
  expr::RecordKey* key = nullptr;        // null: the caller's, shared (copy_key)
  RecNo* passing = nullptr;  // in record order
  char* keys = nullptr;      // theirs, width bytes each
  std::size_t count = 0;
  std::size_t room = 0;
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
  const bool shared_key = key.copies_fields();
  std::size_t room = 0;
  for (std::size_t p = 0; p < ranges.size(); ++p) {
    Gathered& g = gathered[p];
    if (p == 0) {
      if (!condition.shareable()) g.condition = &condition;
      if (!shared_key) g.key = &key;
    } else {
      if (!condition.shareable()) g.own_condition = condition.copy_with_values_now();
      if (!shared_key)
        g.own_key =
            std::make_unique<expr::RecordKey>(key.expression(), field_slots(table), table.record_length());
      g.condition = g.own_condition.get();
      g.key = g.own_key.get();
    }
    g.room = std::min<std::size_t>(sort_at_most, ranges[p].count);
    room += g.room;
  }
  // One block of room for every range, taken at once and not cleared: only what is
  // written takes memory, and no range maps or unmaps memory while the others run.
  const std::unique_ptr<RecNo[]> passing_room(new RecNo[room]);
  const std::unique_ptr<char[]> key_room(new char[room * width]);
  for (std::size_t p = 0, at = 0; p < gathered.size(); at += gathered[p++].room) {
    gathered[p].passing = passing_room.get() + at;
    gathered[p].keys = key_room.get() + at * width;
  }

  // Bit rec - 1; each range clears its own words (ranges begin on whole words).
  index::UnfilledVector<std::uint64_t> passes((std::size_t{records} + 63) / 64);
  std::atomic<std::size_t> passed{0};
  std::atomic<bool> sorting{true};
  parallel_pass(table, ranges, [&](std::size_t part, const RecordChunk& chunk) {
    Gathered& g = gathered[part];
    const RecordRange range = ranges[part];
    if (chunk.first() == range.first)
      std::fill(passes.begin() + (range.first - 1) / 64,
                passes.begin() + (range.first - 1 + range.count + 63) / 64, 0);
    bool gathering = sorting.load(std::memory_order_relaxed);
    std::size_t here = 0;
    const auto take = [&](RecNo rec, std::string_view record) {
      passes[(rec - 1) / 64] |= std::uint64_t{1} << ((rec - 1) % 64);
      ++here;
      if (!gathering) return;
      if (g.count == g.room) {  // more than are sorted pass in this range alone
        gathering = false;
        sorting.store(false, std::memory_order_relaxed);
        return;
      }
      g.passing[g.count] = rec;
      if (g.key) g.key->key_of(record).copy(g.keys + g.count * width, width);
      else key.copy_key(record, g.keys + g.count * width);
      ++g.count;
    };
    const RecNo end = chunk.first() + chunk.count();
    if (!g.condition) {
      // Many records at a time, then only the few that pass looked at again.
      std::uint8_t held[kTestedAtOnce];
      for (RecNo from = chunk.first(); from < end; from += kTestedAtOnce) {
        const auto n = static_cast<std::size_t>(std::min<RecNo>(kTestedAtOnce, end - from));
        condition.test_shared_each(chunk.record(from).data(), n, chunk.record_length(), held);
        for (std::size_t i = 0; i < n; ++i) {
          std::uint64_t eight = 1;
          if (i + 8 <= n) std::memcpy(&eight, held + i, 8);
          if (eight == 0) i += 7;
          else if (held[i]) take(from + static_cast<RecNo>(i), chunk.record(from + static_cast<RecNo>(i)));
        }
      }
    } else {
      for (RecNo rec = chunk.first(); rec < end; ++rec) {
        const std::string_view record = chunk.record(rec);
        if (g.condition->test(record)) take(rec, record);
      }
    }
    if (passed.fetch_add(here, std::memory_order_relaxed) + here > sort_at_most)
      sorting.store(false, std::memory_order_relaxed);
  });
  if (passed.load() > sort_at_most) {
    gathered.clear();
    index.for_each_record([&](RecNo rec) {
      if (rec <= records && (passes[(rec - 1) / 64] >> ((rec - 1) % 64) & 1)) visit(rec);
    });
    return;
  }
  index::UnfilledVector<std::uint64_t>().swap(passes);

  // The ranges' keys go into one sort at their places in record order, on as many
  // threads as so many keys repay.
  const std::size_t n = passed.load();
  std::vector<std::size_t> offset(gathered.size() + 1, 0);
  for (std::size_t p = 0; p < gathered.size(); ++p) offset[p + 1] = offset[p] + gathered[p].count;
  const std::size_t threads = std::clamp<std::size_t>(n / kSortedPerThread, 1, pass_cores());
  index::SortedKeys sorted(static_cast<std::uint32_t>(n), width, nullptr);
  sorted.begin_run(1, static_cast<std::uint32_t>(n));
  index::UnfilledVector<RecNo> passing(n);
  std::atomic<std::size_t> next{0};
  run_parts(threads, [&](std::size_t) {
    for (std::size_t p; (p = next.fetch_add(1)) < gathered.size();) {
      Gathered& g = gathered[p];
      for (std::size_t j = 0; j < g.count; ++j) {
        passing[offset[p] + j] = g.passing[j];
        sorted.put(static_cast<RecNo>(offset[p] + j + 1), g.keys + j * width);
      }
    }
  });
  gathered.clear();
  sorted.end_run(threads);
  for (std::size_t i = 0; i < n; ++i) visit(passing[sorted.record(i) - 1]);
}

}  // namespace kelv::rt
