#include "runtime/table/passing_bits_in_background.hpp"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "runtime/table/passing_bits.hpp"

namespace kelv::rt {
namespace {

constexpr int kBelowTheCaller = 10;  // a nice value: a tenth of a core's time against the caller

}  // namespace

PassingBitsInBackground::PassingBitsInBackground(const TableFile& table, const RecordCondition& condition,
                                                 Judged judged)
    : records_(table.record_count()) {
  // The caller answers a person's keys meanwhile and must not wait for a core: the pass
  // leaves it one.
  ranges_ = split_records(records_, std::min(pass_ranges(records_), std::max<std::size_t>(1, pass_cores() - 1)));
  judged_through_ = std::make_unique<std::atomic<RecNo>[]>(ranges_.size());  // all 0: none judged
  bits_.assign((std::size_t{records_} + 63) / 64, 0);
  // The copies are taken here, on the caller's thread, where the variables may be read;
  // the thread starts after every member above is in place.
  std::shared_ptr<RecordCondition> copy(condition.copy_with_values_now());
  whole_ = std::async(std::launch::async, [this, records = table.stored_records(), judged = std::move(judged),
                                           copy = std::move(copy)]() {
    // Below the caller's priority (so are the threads this one starts).
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kBelowTheCaller);
    bool whole = false;
    try {
      mark_passing(records, *copy, bits_, ranges_, &stop_, [&](std::size_t part, RecNo through) {
        judged_through_[part].store(through, std::memory_order_release);
        if (judged) judged(through);
      });
      whole = !stop_.load();
    } catch (...) {
      // What the ranges published stands; the rest is for the caller to judge.
    }
    ended_.store(true, std::memory_order_release);
    return whole;
  });
}

PassingBitsInBackground::~PassingBitsInBackground() {
  stop_.store(true);
  if (whole_.valid()) whole_.wait();
}

std::optional<bool> PassingBitsInBackground::passed(RecNo rec) const {
  if (rec < 1 || rec > records_) return std::nullopt;
  // The range holding rec: the last that begins at or before it.
  const auto range = std::upper_bound(ranges_.begin(), ranges_.end(), rec,
                                      [](RecNo r, const RecordRange& g) { return r < g.first; }) -
                     1;
  if (rec > judged_through_[std::size_t(range - ranges_.begin())].load(std::memory_order_acquire))
    return std::nullopt;
  return (bits_[(rec - 1) / 64] >> ((rec - 1) % 64)) & 1;
}

bool PassingBitsInBackground::ended() const {
  // The flag first, as it is cheaper; then the future, whose result the pass's thread,
  // below the caller's priority, may not have handed over yet: take() must not wait for it.
  return ended_.load(std::memory_order_acquire) &&
         whole_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::optional<std::vector<std::uint64_t>> PassingBitsInBackground::take() {
  if (!whole_.get()) return std::nullopt;
  return std::move(bits_);
}

}  // namespace kelv::rt
