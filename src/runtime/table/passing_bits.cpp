#include "runtime/table/passing_bits.hpp"

#include <memory>

namespace kelv::rt {

void mark_passing(const StoredRecords& records, const RecordCondition& condition, std::vector<std::uint64_t>& bits,
                  std::size_t parts, const std::atomic<bool>* stop) {
  const RecNo count = records.count();
  mark_passing(records, condition, bits, split_records(count, parts == 0 ? pass_ranges(count) : parts), stop, {});
}

void mark_passing(const StoredRecords& records, const RecordCondition& condition, std::vector<std::uint64_t>& bits,
                  const std::vector<RecordRange>& ranges, const std::atomic<bool>* stop,
                  const MarkedThrough& marked) {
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
        } else {
          RecordCondition& passes = *copies[part];
          for (RecNo rec = chunk.first(); rec < end; ++rec)
            if (passes.test(chunk.record(rec))) mark(rec);
        }
        if (!marked) return;
        // A chunk may end inside a word, which the next chunk of the range goes on filling.
        const RecordRange& range = ranges[part];
        const RecNo last = end - 1;
        marked(part, last == range.first + range.count - 1 ? last : last - last % 64);
      },
      stop);
}

}  // namespace kelv::rt
