#pragma once
// The records that pass a filter, one bit each, so that movement under a filter tests a
// bit instead of evaluating the filter at every record it passes. Kept current through
// the table's change notices; computed again, at the next question, when the variables
// the filter reads have changed since (the fingerprint differs), so no answer differs
// from evaluating the filter there and then.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/index/record_source.hpp"
#include "runtime/table/record_order.hpp"

namespace kelv::rt::index {

class PassingRecords final : public RecordObserver {
 public:
  // Whether a record (deletion flag first) passes the filter now.
  using Predicate = std::function<bool(std::string_view record)>;
  // The current values of what the filter reads besides the record (see VariableWatch).
  using Fingerprint = std::function<std::string()>;

  // Marks every passing record, when the caller knows a faster way than testing each
  // record (an index whose keys begin with what the filter compares).
  using Marker = std::function<void(const std::function<void(RecNo)>& mark)>;
  // Sets the bit of every passing record in `bits` (bit rec - 1; all clear, one bit for
  // each record of the source), when the caller can test the records faster than one by
  // one (a pass shared among the cores).
  using Filler = std::function<void(std::vector<std::uint64_t>& bits)>;

  // `fingerprint` may be empty when the filter reads nothing but the record; `fill`, when
  // given, replaces testing every record when the bitmap is computed afresh (changes told
  // later are still judged by `passes`).
  PassingRecords(RecordSource& source, Predicate passes, Fingerprint fingerprint, Marker fill = {});
  PassingRecords(RecordSource& source, Predicate passes, Fingerprint fingerprint, Filler fill);
  PassingRecords(const PassingRecords&) = delete;
  PassingRecords& operator=(const PassingRecords&) = delete;

  // Whether record rec (1-based, existing) passes.
  bool passes(RecNo rec);
  // The first passing record after rec (0: from the start), or 0 when none.
  RecNo next_after(RecNo rec);
  // The last passing record before rec (0: from the end), or 0 when none.
  RecNo prev_before(RecNo rec);
  // How many records pass.
  std::size_t count();
  // Computes the bitmap afresh when the variables changed since; then passes_as_computed
  // answers for as long as nothing changes (one movement over many records).
  void bring_up_to_date() { refresh(); }
  bool passes_as_computed(RecNo rec) const {
    return rec != 0 && rec <= records_ && ((bits_[(rec - 1) / 64] >> ((rec - 1) % 64)) & 1);
  }

  // Whether the bitmap stands computed for variables whose fingerprint is `values`.
  bool current_for(const std::string& values) const { return fresh_ && seen_ == values; }
  // Takes bits computed elsewhere for records 1 to `records` under the variables of
  // fingerprint `values`; records changed since are then judged again by the caller.
  void adopt(std::vector<std::uint64_t> bits, RecNo records, std::string values);
  // Judges record rec again (an existing record, perhaps past the bitmap's end).
  void judge_again(RecNo rec);

  void appended(RecNo rec, std::string_view record) override;
  void replaced(RecNo rec, std::string_view old_record, std::string_view new_record) override;
  void deletion_changed(RecNo rec, bool deleted) override;
  void reset() override { fresh_ = false; }

 private:
  void refresh();
  void set(RecNo rec, bool on);
  // No bit past the last record may be set (a marker's, bits computed elsewhere).
  void clear_past_end();

  RecordSource& source_;
  Predicate passes_;
  Fingerprint fingerprint_;
  Filler fill_;
  std::string seen_;
  bool fresh_ = false;
  RecNo records_ = 0;
  std::vector<std::uint64_t> bits_;  // bit (rec - 1)
};

}  // namespace kelv::rt::index
