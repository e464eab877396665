#include "runtime/table/rounds_in_order.hpp"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <future>
#include <mutex>
#include <thread>
#include <utility>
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

void items_in_order(std::uint64_t items, std::size_t threads, std::size_t places,
                    const std::function<void(std::size_t place, std::uint64_t item)>& work,
                    const std::function<bool(std::size_t place, std::uint64_t item)>& hand_on) {
  if (threads <= 1 || items <= 1) {
    for (std::uint64_t item = 0; item < items; ++item) {
      work(0, item);
      if (!hand_on(0, item)) return;
    }
    return;
  }
  places = std::max(places, threads);
  std::mutex m;
  std::condition_variable changed;
  std::uint64_t next = 0, handed = 0;  // the next item to begin, to hand on
  bool stop = false;
  std::vector<char> done(places, 0);
  std::vector<std::exception_ptr> failed(places);
  auto worker = [&] {
    std::unique_lock<std::mutex> lock(m);
    for (;;) {
      changed.wait(lock, [&] { return stop || next == items || next < handed + places; });
      if (stop || next == items) return;
      const std::uint64_t item = next++;
      const std::size_t place = std::size_t(item % places);
      lock.unlock();
      try {
        work(place, item);
      } catch (...) {
        failed[place] = std::current_exception();
      }
      lock.lock();
      done[place] = 1;
      changed.notify_all();
    }
  };
  std::vector<std::jthread> team;
  // Whatever way the caller leaves, the team ends first.
  struct Ending {
    std::mutex& m;
    bool& stop;
    std::condition_variable& changed;
    std::vector<std::jthread>& team;
    ~Ending() {
      {
        const std::lock_guard<std::mutex> lock(m);
        stop = true;
      }
      changed.notify_all();
      team.clear();
    }
  } ending{m, stop, changed, team};
  for (std::size_t t = 0; t < std::min<std::uint64_t>(threads, items); ++t) team.emplace_back(worker);
  for (std::uint64_t item = 0; item < items; ++item) {
    const std::size_t place = std::size_t(item % places);
    {
      std::unique_lock<std::mutex> lock(m);
      changed.wait(lock, [&] { return done[place] != 0; });
      done[place] = 0;
    }
    if (failed[place]) std::rethrow_exception(std::exchange(failed[place], nullptr));
    const bool more = hand_on(place, item);
    {
      const std::lock_guard<std::mutex> lock(m);
      handed = item + 1;
    }
    changed.notify_all();
    if (!more) return;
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
