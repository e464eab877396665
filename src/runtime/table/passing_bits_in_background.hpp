#pragma once
// The passing-records bits of a condition computed on other threads while the caller goes
// on answering its questions one record at a time, so that no question waits for the
// whole pass. The pass reads the records as they stood when it began (StoredRecords)
// with a copy of the condition whose variables keep their values of that moment; the
// caller judges again every record that changed since.

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/table/record_condition.hpp"
#include "runtime/table/table_file.hpp"

namespace kelv::rt {

class PassingBitsInBackground {
 public:
  // Starts the pass over the table's records as they are now.
  PassingBitsInBackground(const TableFile& table, const RecordCondition& condition);
  // Stops the pass and waits for its threads.
  ~PassingBitsInBackground();
  PassingBitsInBackground(const PassingBitsInBackground&) = delete;
  PassingBitsInBackground& operator=(const PassingBitsInBackground&) = delete;

  // The records the pass covers: 1 to records().
  RecNo records() const { return records_; }
  // Whether the pass has ended; never waits.
  bool ended() const;
  // Once ended: the bits (bit rec - 1), or nullopt when the pass failed (the caller then
  // tests the records itself, where the failure is raised as usual).
  std::optional<std::vector<std::uint64_t>> take();

 private:
  RecNo records_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> ended_{false};  // asked at every question: cheaper than the future
  std::future<std::optional<std::vector<std::uint64_t>>> bits_;
};

}  // namespace kelv::rt
