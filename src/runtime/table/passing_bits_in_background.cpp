#include "runtime/table/passing_bits_in_background.hpp"

#include <chrono>

#include "runtime/table/passing_bits.hpp"

namespace kelv::rt {

PassingBitsInBackground::PassingBitsInBackground(const TableFile& table, const RecordCondition& condition)
    : records_(table.record_count()) {
  // The copies are taken here, on the caller's thread, where the variables may be read.
  bits_ = std::async(std::launch::async, [this, records = table.stored_records(),
                                          copy = std::shared_ptr<RecordCondition>(condition.copy_with_values_now())]()
                                             -> std::optional<std::vector<std::uint64_t>> {
    try {
      std::vector<std::uint64_t> bits((std::size_t{records.count()} + 63) / 64, 0);
      mark_passing(records, *copy, bits, 0, &stop_);
      if (stop_.load()) return std::nullopt;
      return bits;
    } catch (...) {
      return std::nullopt;
    }
  });
}

PassingBitsInBackground::~PassingBitsInBackground() {
  stop_.store(true);
  if (bits_.valid()) bits_.wait();
}

bool PassingBitsInBackground::ended() const {
  return bits_.valid() && bits_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::optional<std::vector<std::uint64_t>> PassingBitsInBackground::take() { return bits_.get(); }

}  // namespace kelv::rt
