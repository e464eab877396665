#pragma once
// The passing-records bits of a condition computed on other threads while the caller goes
// on answering its questions one record at a time, so that no question waits for the
// whole pass. The pass reads the records as they stood when it began (StoredRecords)
// with a copy of the condition whose variables keep their values of that moment; the
// caller judges again every record that changed since.
//
// Each range of the pass publishes its bits as its chunks end (a release store of how far
// it has got, after the bits; read with an acquire load, and never a word still being
// filled), so a question about a record the pass has already judged is answered by its
// bit before the whole pass ends.

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/table/parallel_pass.hpp"
#include "runtime/table/record_condition.hpp"
#include "runtime/table/table_file.hpp"

namespace kelv::rt {

class PassingBitsInBackground {
 public:
  // Told on a pass thread each time records up to `through` of one range are judged,
  // after they are published: a test may hold the pass there.
  using Judged = std::function<void(RecNo through)>;

  // Starts the pass over the table's records as they are now.
  PassingBitsInBackground(const TableFile& table, const RecordCondition& condition, Judged judged = {});
  // Stops the pass and waits for its threads.
  ~PassingBitsInBackground();
  PassingBitsInBackground(const PassingBitsInBackground&) = delete;
  PassingBitsInBackground& operator=(const PassingBitsInBackground&) = delete;

  // The records the pass covers: 1 to records().
  RecNo records() const { return records_; }
  // Whether record rec (1 to records()) passed as the records stood when the pass began,
  // when the pass has judged it already; else nullopt. Never waits. Not after take().
  std::optional<bool> passed(RecNo rec) const;
  // Whether the pass has ended; never waits.
  bool ended() const;
  // Once ended: the bits (bit rec - 1), or nullopt when the pass failed (the caller then
  // tests the records itself, where the failure is raised as usual).
  std::optional<std::vector<std::uint64_t>> take();

 private:
  RecNo records_;
  std::vector<RecordRange> ranges_;
  // Per range: its records up to this one are judged and their words written for good.
  std::unique_ptr<std::atomic<RecNo>[]> judged_through_;
  std::vector<std::uint64_t> bits_;  // written by the pass's threads, each range its own words
  std::atomic<bool> stop_{false};
  std::atomic<bool> ended_{false};  // asked at every question: cheaper than the future
  std::future<bool> whole_;         // whether every range was judged
};

}  // namespace kelv::rt
