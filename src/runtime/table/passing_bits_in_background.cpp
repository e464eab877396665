#include "runtime/table/passing_bits_in_background.hpp"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

#include "runtime/table/parallel_pass.hpp"
#include "runtime/table/passing_bits.hpp"

namespace kelv::rt {
namespace {

constexpr int kBelowTheCaller = 10;  // a nice value: a tenth of a core's time against the caller

}  // namespace

PassingBitsInBackground::PassingBitsInBackground(const TableFile& table, const RecordCondition& condition)
    : records_(table.record_count()) {
  // The copies are taken here, on the caller's thread, where the variables may be read.
  bits_ = std::async(std::launch::async, [this, records = table.stored_records(),
                                          copy = std::shared_ptr<RecordCondition>(condition.copy_with_values_now())]()
                                             -> std::optional<std::vector<std::uint64_t>> {
    // The caller answers a person's keys meanwhile and must not wait for a core: the pass
    // leaves it one, and runs below its priority (so do the threads this one starts).
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kBelowTheCaller);
    std::optional<std::vector<std::uint64_t>> bits;
    try {
      bits.emplace((std::size_t{records.count()} + 63) / 64, 0);
      const std::size_t parts = std::min(pass_ranges(records.count()), std::max<std::size_t>(1, pass_cores() - 1));
      mark_passing(records, *copy, *bits, parts, &stop_);
      if (stop_.load()) bits.reset();
    } catch (...) {
      bits.reset();
    }
    ended_.store(true, std::memory_order_release);
    return bits;
  });
}

PassingBitsInBackground::~PassingBitsInBackground() {
  stop_.store(true);
  if (bits_.valid()) bits_.wait();
}

bool PassingBitsInBackground::ended() const { return ended_.load(std::memory_order_acquire); }

std::optional<std::vector<std::uint64_t>> PassingBitsInBackground::take() { return bits_.get(); }

}  // namespace kelv::rt
