/*
 * Runs numbered items on a team of threads while the caller's thread hands their results on in
 * item order. Workers and caller share the counters and the done flags under one mutex, and an
 * item's place is reused only after the caller has handed it on. The record pass is built on this
 * by making each range of records one item.
 */
#include "runtime/table/rounds_in_order.hpp"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace kelv::rt {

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
  // With fewer places than threads, some workers could never have an item to work on.
  places = std::max(places, threads);
  std::mutex m;
  // Each wakes only whom it concerns: the caller for the item it waits for, one worker
  // for each place handed on. Waking every thread at every step cost the caller's thread,
  // which all the others wait for, a good part of its time.
  std::condition_variable room, awaited;
  std::uint64_t next = 0, handed = 0;  // the next item to begin, to hand on
  bool stop = false;
  std::vector<char> done(places, 0);
  std::vector<std::exception_ptr> failed(places);
  auto worker = [&] {
    std::unique_lock<std::mutex> lock(m);
    for (;;) {
      // With 4 places and items 0 and 1 handed on, items up to 5 may begin; item 6 would need
      // place 2, which item 2 still holds.
      room.wait(lock, [&] { return stop || next == items || next < handed + places; });
      if (stop || next == items) return;
      const std::uint64_t item = next++;
      const std::size_t place = std::size_t(item % places);
      lock.unlock();
      try {
        work(place, item);
      } catch (...) {
        // Stored without the lock: the caller looks here only after it has seen the place's done
        // flag, set under the lock below.
        failed[place] = std::current_exception();
      }
      lock.lock();
      done[place] = 1;
      // An item that ends early wakes nobody; the caller finds its flag set when it gets there.
      if (item == handed) awaited.notify_one();
    }
  };
  std::vector<std::jthread> team;
  // Whatever way the caller leaves, the team ends first.
  struct Ending {
    std::mutex& m;
    bool& stop;
    std::condition_variable& room;
    std::vector<std::jthread>& team;
    ~Ending() {
      {
        const std::lock_guard<std::mutex> lock(m);
        stop = true;
      }
      room.notify_all();
      // Clearing joins the threads, each finishing the item it is working on, while the mutex and
      // the conditions they use still exist.
      team.clear();
    }
  } ending{m, stop, room, team};
  for (std::size_t t = 0; t < std::min<std::uint64_t>(threads, items); ++t) team.emplace_back(worker);
  for (std::uint64_t item = 0; item < items; ++item) {
    const std::size_t place = std::size_t(item % places);
    {
      std::unique_lock<std::mutex> lock(m);
      awaited.wait(lock, [&] { return done[place] != 0; });
      done[place] = 0;
    }
    if (failed[place]) std::rethrow_exception(std::exchange(failed[place], nullptr));
    const bool more = hand_on(place, item);
    {
      const std::lock_guard<std::mutex> lock(m);
      handed = item + 1;
    }
    room.notify_one();
    if (!more) return;
  }
}

void pass_in_rounds(const StoredRecords& records, std::size_t parts, RecNo per_range,
                    const std::function<void(std::size_t place, const RecordChunk& chunk)>& visit,
                    const std::function<void(std::size_t place, const RecordRange& range)>& hand_on) {
  const RecNo count = records.count();
  if (count == 0) return;
  // A range of 0 records would divide by zero below.
  per_range = std::max<RecNo>(per_range, 1);
  items_in_order(
      (std::uint64_t{count} + per_range - 1) / per_range, parts, round_places(parts),
      [&](std::size_t place, std::uint64_t item) {
        // With 10 records and 4 per range there are 3 items, beginning at records 1, 5 and 9, the
        // last holding 2 records.
        const RecNo first = static_cast<RecNo>(item * per_range) + 1;
        parallel_pass(records, {{first, std::min<RecNo>(per_range, count - first + 1)}},
                      [&](std::size_t, const RecordChunk& chunk) { visit(place, chunk); });
      },
      [&](std::size_t place, std::uint64_t item) {
        const RecNo first = static_cast<RecNo>(item * per_range) + 1;
        hand_on(place, {first, std::min<RecNo>(per_range, count - first + 1)});
        return true;
      });
}

}  // namespace kelv::rt
