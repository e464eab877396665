#include "runtime/table/indexes_at_once.hpp"

#include <algorithm>
#include <future>
#include <memory>

#include "runtime/index/sorted_keys.hpp"
#include "runtime/table/parallel_pass.hpp"

namespace kelv::rt {

void build_indexes_at_once(io::FileSystem& fs, TableFile& table, const std::vector<IndexSpec>& specs,
                           const AtOnce& shape, const std::function<void(std::size_t n)>& built) {
  if (specs.empty()) return;
  const RecNo count = table.record_count();
  const std::uint64_t stamp = table.change_stamp();
  const io::FileState state = table.file_state();
  const std::size_t parts = std::max<std::size_t>(1, shape.parts);
  const std::size_t indexes = specs.size();
  // A key holds the text it gives: one of each for every thread.
  std::vector<std::vector<std::unique_ptr<expr::RecordKey>>> keys(parts);
  for (auto& mine : keys)
    for (const IndexSpec& spec : specs)
      mine.push_back(std::make_unique<expr::RecordKey>(spec.key_expression, field_slots(table), table.record_length()));
  auto width = [&](std::size_t k) { return keys[0][k]->width(); };
  auto spills = [&](std::size_t k) { return width(k) > 8 && std::size_t{count} * width(k) > shape.run_bytes; };

  // The indexes that spill share one run length, so that a round of records is a run of each.
  std::size_t spilled_width = 0;
  for (std::size_t k = 0; k < indexes; ++k)
    if (spills(k)) spilled_width += width(k);
  const RecNo per_run =
      spilled_width == 0 ? count : std::clamp<RecNo>(static_cast<RecNo>(shape.spill_budget / spilled_width), 1, count);
  std::vector<index::KeySpill> spill(indexes);
  std::size_t memory = 0;
  for (std::size_t k = 0; k < indexes; ++k) {
    spill[k] = index::spill_beside(fs, specs[k].path);
    spill[k].run_bytes = std::size_t{per_run} * width(k);
    memory += index::SortedKeys::memory_for(count, width(k), spills(k) ? &spill[k] : nullptr);
  }
  fs.admit_allocation(memory);
  std::vector<std::unique_ptr<index::SortedKeys>> sorted;
  for (std::size_t k = 0; k < indexes; ++k)
    sorted.push_back(std::make_unique<index::SortedKeys>(count, width(k), spills(k) ? &spill[k] : nullptr));

  const StoredRecords records = table.stored_records();
  // A spill file takes each run as soon as it is ready, while the other indexes' runs
  // are made ready and the next round is gathered and sorted. The writes keep their
  // order, the indexes' in turn run after run: each waits for the one before.
  std::vector<index::SortedKeys*> spilling;
  for (auto& s : sorted)
    if (s->in_order_only()) spilling.push_back(s.get());
  std::vector<std::shared_future<void>> run_written(spilling.size());
  std::shared_future<void> last_written;
  for (RecNo first = 1; first <= count; first += per_run) {
    const RecNo n = std::min<RecNo>(per_run, count - first + 1);
    for (auto& s : sorted)
      if (s->in_order_only()) s->begin_run(first, n);
      else if (first == 1) s->begin_run(1, count);
    std::vector<RecordRange> ranges = split_records(n, parts);
    for (RecordRange& r : ranges) r.first += first - 1;
    parallel_pass(records, ranges, [&](std::size_t part, const RecordChunk& chunk) {
      auto& mine = keys[part];
      for (RecNo rec = chunk.first(); rec < chunk.first() + chunk.count(); ++rec) {
        const std::string_view record = chunk.record(rec);
        for (std::size_t k = 0; k < indexes; ++k) sorted[k]->put(rec, mine[k]->key_of(record).data());
      }
    });
    // Each index's run is made ready for its spill file while the next index's is sorted,
    // once its last run is written.
    std::future<void> next;
    for (std::size_t i = 0; i < spilling.size(); ++i) {
      if (i == 0) spilling[0]->sort_run(parts);
      else next.get();
      if (i + 1 < spilling.size())
        next = std::async(std::launch::async, [&, i] { spilling[i + 1]->sort_run(parts); });
      if (run_written[i].valid()) run_written[i].get();
      spilling[i]->end_run_unwritten(parts);
      last_written = std::async(std::launch::async, [s = spilling[i], before = last_written] {
                       if (before.valid()) before.get();
                       s->write_run();
                     }).share();
      run_written[i] = last_written;
    }
  }
  if (last_written.valid()) last_written.get();
  // The keys in memory are sorted here, index k + 1's while index k is written and synced.
  auto sort = [&](std::size_t k) {
    if (!sorted[k]->in_order_only()) sorted[k]->end_run(parts);
  };
  // Each file is synced only once all are written, so the disk takes one while the next
  // is made; they get their names in order.
  std::vector<std::unique_ptr<io::PendingReplacement>> written;
  std::future<void> sorting = std::async(std::launch::async, sort, 0);
  for (std::size_t k = 0; k < indexes; ++k) {
    sorting.get();
    if (k + 1 < indexes) sorting = std::async(std::launch::async, sort, k + 1);
    written.push_back(index::IndexOrder::build_pending(fs, specs[k].path, keys[0][k]->expression(), *sorted[k],
                                                       stamp, state, parts));
    sorted[k].reset();
  }
  for (std::size_t k = 0; k < indexes; ++k) {
    written[k]->commit();
    if (built) built(k + 1);
  }
}

}  // namespace kelv::rt
