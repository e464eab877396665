#include "runtime/table/passing_bits.hpp"

#include <memory>

#include "runtime/table/parallel_pass.hpp"

namespace kelv::rt {

void mark_passing(const StoredRecords& records, const RecordCondition& condition, std::vector<std::uint64_t>& bits,
                  std::size_t parts, const std::atomic<bool>* stop) {
  const RecNo count = records.count();
  const std::vector<RecordRange> ranges = split_records(count, parts == 0 ? pass_ranges(count) : parts);
  // A shareable condition serves every range; any other is copied for each.
  std::vector<std::unique_ptr<RecordCondition>> copies;
  if (!condition.shareable())
    for (std::size_t p = 0; p < ranges.size(); ++p) copies.push_back(condition.copy_with_values_now());
  const auto mark = [&bits](RecNo rec) { bits[(rec - 1) / 64] |= std::uint64_t{1} << ((rec - 1) % 64); };
  // Ranges fill whole words, so no two threads write one.
  parallel_pass(
      records, ranges,
      [&](std::size_t part, const RecordChunk& chunk) {
        const RecNo end = chunk.first() + chunk.count();
        if (copies.empty()) {
          // The whole chunk at once, and no branch per record.
          std::vector<std::uint8_t> passing(chunk.count());
          condition.test_shared_each(chunk.record(chunk.first()).data(), chunk.count(), chunk.record_length(),
                                     passing.data());
          for (RecNo rec = chunk.first(); rec < end; ++rec)
            bits[(rec - 1) / 64] |= std::uint64_t{passing[rec - chunk.first()]} << ((rec - 1) % 64);
          return;
        }
        RecordCondition& passes = *copies[part];
        for (RecNo rec = chunk.first(); rec < end; ++rec)
          if (passes.test(chunk.record(rec))) mark(rec);
      },
      stop);
}

}  // namespace kelv::rt
