#include "runtime/table/passing_bits.hpp"

#include <memory>

#include "runtime/table/parallel_pass.hpp"

namespace kelv::rt {

void mark_passing(const StoredRecords& records, const RecordCondition& condition, std::vector<std::uint64_t>& bits,
                  std::size_t parts, const std::atomic<bool>* stop) {
  const RecNo count = records.count();
  const std::vector<RecordRange> ranges = split_records(count, parts == 0 ? pass_ranges(count) : parts);
  std::vector<std::unique_ptr<RecordCondition>> copies;
  for (std::size_t p = 0; p < ranges.size(); ++p) copies.push_back(condition.copy_with_values_now());
  // Ranges fill whole words, so no two threads write one.
  parallel_pass(
      records, ranges,
      [&](std::size_t part, const RecordChunk& chunk) {
        RecordCondition& passes = *copies[part];
        for (RecNo rec = chunk.first(); rec < chunk.first() + chunk.count(); ++rec)
          if (passes.test(chunk.record(rec))) bits[(rec - 1) / 64] |= std::uint64_t{1} << ((rec - 1) % 64);
      },
      stop);
}

}  // namespace kelv::rt
