#include "runtime/table/rounds_in_order.hpp"

#include <algorithm>
#include <future>
#include <vector>

namespace kelv::rt {
namespace {

std::vector<RecordRange> round_ranges(RecNo first, RecNo n, std::size_t parts) {
  std::vector<RecordRange> ranges = split_records(n, parts);
  for (RecordRange& r : ranges) r.first += first - 1;
  return ranges;
}

}  // namespace

void pass_in_rounds(const StoredRecords& records, std::size_t parts, RecNo per_range,
                    const std::function<void(std::size_t place, const RecordChunk& chunk)>& visit,
                    const std::function<void(std::size_t place, const RecordRange& range)>& hand_on) {
  const RecNo count = records.count();
  const RecNo per_round = static_cast<RecNo>(std::min<std::uint64_t>(std::uint64_t{parts} * per_range, count));
  auto visit_round = [&](std::size_t slot, const std::vector<RecordRange>& ranges) {
    parallel_pass(records, ranges, [&](std::size_t part, const RecordChunk& chunk) {
      visit(slot * parts + part, chunk);
    });
  };
  RecNo done = 0;
  std::vector<RecordRange> rounds[2];
  if (count > 0) rounds[0] = round_ranges(1, per_round, parts);
  if (!rounds[0].empty()) visit_round(0, rounds[0]);
  for (std::size_t slot = 0; done < count; slot ^= 1) {
    const RecNo n = std::min<RecNo>(per_round, count - done);
    const RecNo next_n = std::min<RecNo>(per_round, count - done - n);
    std::future<void> next;
    if (next_n > 0) {
      rounds[slot ^ 1] = round_ranges(done + n + 1, next_n, parts);
      next = std::async(std::launch::async, [&, slot] { visit_round(slot ^ 1, rounds[slot ^ 1]); });
    }
    try {
      for (std::size_t p = 0; p < rounds[slot].size(); ++p) hand_on(slot * parts + p, rounds[slot][p]);
    } catch (...) {
      if (next.valid()) next.wait();
      throw;
    }
    if (next.valid()) next.get();
    done += n;
  }
}

}  // namespace kelv::rt
