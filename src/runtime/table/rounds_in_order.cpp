#include "runtime/table/rounds_in_order.hpp"

#include <algorithm>
#include <exception>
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

void rounds_in_order(std::uint64_t rounds, const std::function<void(std::size_t slot, std::uint64_t round)>& work,
                     const std::function<bool(std::size_t slot, std::uint64_t round)>& hand_on) {
  if (rounds == 0) return;
  work(0, 0);
  for (std::uint64_t round = 0; round < rounds; ++round) {
    const std::size_t slot = round % 2;
    std::future<void> next;
    if (round + 1 < rounds) next = std::async(std::launch::async, [&, slot, round] { work(slot ^ 1, round + 1); });
    bool more = false;
    try {
      more = hand_on(slot, round);
    } catch (...) {
      if (next.valid()) next.wait();
      throw;
    }
    if (!more) {
      if (next.valid()) next.wait();
      return;
    }
    if (next.valid()) next.get();
  }
}

void pass_in_rounds(const StoredRecords& records, std::size_t parts, RecNo per_range,
                    const std::function<void(std::size_t place, const RecordChunk& chunk)>& visit,
                    const std::function<void(std::size_t place, const RecordRange& range)>& hand_on) {
  const RecNo count = records.count();
  const RecNo per_round = static_cast<RecNo>(std::min<std::uint64_t>(std::uint64_t{parts} * per_range, count));
  if (count == 0) return;
  std::vector<RecordRange> ranges[2];
  rounds_in_order(
      (std::uint64_t{count} + per_round - 1) / per_round,
      [&](std::size_t slot, std::uint64_t round) {
        const RecNo done = static_cast<RecNo>(round * per_round);
        ranges[slot] = round_ranges(done + 1, std::min<RecNo>(per_round, count - done), parts);
        parallel_pass(records, ranges[slot], [&](std::size_t part, const RecordChunk& chunk) {
          visit(slot * parts + part, chunk);
        });
      },
      [&](std::size_t slot, std::uint64_t) {
        for (std::size_t p = 0; p < ranges[slot].size(); ++p) hand_on(slot * parts + p, ranges[slot][p]);
        return true;
      });
}

}  // namespace kelv::rt
