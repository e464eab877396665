#pragma once
// A work area's filter given as expression text. Movement asks it about every record it
// passes over. The answers come from a bitmap of the passing records (PassingRecords),
// kept current as records change and computed again whenever a variable the filter reads
// changes, so every answer is the one the expression gives at that moment: at once for a
// filter that reads only the record, and for one that reads variables once the same
// values have been asked about a few dozen times (so values that change at every
// movement cost little more than testing each record). That bitmap is computed on other
// threads (PassingBitsInBackground) while the questions go on being answered record by
// record, so no question waits for a pass over the whole table; a record that pass has
// already judged, and that has not changed since, is answered by its bit. A filter that
// reads variables begins that pass when it is set, under the values of that moment, so
// the first keys find it well on.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/index/passing_records.hpp"
#include "runtime/table/passing_bits_in_background.hpp"
#include "runtime/table/record_condition.hpp"
#include "runtime/table/table_file.hpp"
#include "runtime/table/table_records.hpp"

namespace kelv::rt {

class ExpressionFilter {
 public:
  // Parses `text` over the table's fields (see RecordCondition); `table` and `variables`
  // must outlive the filter.
  ExpressionFilter(TableFile& table, std::string_view text, expr::Scope* variables);
  ExpressionFilter(const ExpressionFilter&) = delete;
  ExpressionFilter& operator=(const ExpressionFilter&) = delete;

  // Whether record rec, whose bytes are `record`, passes now.
  bool passes(RecNo rec, std::string_view record) {
    const std::optional<bool> k = known(rec);
    return k ? *k : condition_.test(record);
  }
  // Whether record rec passes, when that is known without its bytes; else nullopt, and
  // the caller tests the record with test().
  std::optional<bool> known(RecNo rec);
  // The first passing record after rec in record-number order (the last one before rec
  // when !forward), 0 when there is none; nullopt while the bitmap does not answer.
  std::optional<RecNo> next_in_file_order(RecNo rec, bool forward);
  // For a run of questions under the same variables' values (one movement over many
  // records): the bitmap, up to date, whose passes_as_computed then answers each at the
  // cost of a bit; nullptr while the bitmap does not answer. Good until anything changes.
  const index::PassingRecords* bitmap_for_a_run();
  bool test(std::string_view record) { return condition_.test(record); }
  // To be told of every change to the table's records (keeps the bitmap current).
  RecordObserver& observer() { return changes_; }
  const std::string& text() const { return condition_.text(); }

 private:
  // Tells the bitmap, and notes what changed while a background pass runs.
  class Changes final : public RecordObserver {
   public:
    explicit Changes(ExpressionFilter& filter) : filter_(filter) {}
    void appended(RecNo rec, std::string_view record) override;
    void replaced(RecNo rec, std::string_view old_record, std::string_view new_record) override;
    void deletion_changed(RecNo rec, bool deleted) override;
    void reset() override;

   private:
    ExpressionFilter& filter_;
  };

  // Whether the bitmap answers this question (counts it).
  bool bitmap_answers();
  // Whether the background pass for the values asked about has ended and its bits are
  // taken (false while it runs; starts it when none runs).
  bool background_bits_taken();
  // Whether record rec passes, as far as the running background pass has judged it.
  std::optional<bool> judged_in_background(RecNo rec) const;
  // Starts the background pass under the variables' values now, where they can be read.
  void start_ahead();
  // Notes a record the running background pass may have judged before it changed.
  void changed(RecNo rec);

  TableFile& table_;
  TableRecords records_;
  RecordCondition condition_;
  index::PassingRecords bitmap_;
  Changes changes_{*this};
  std::string asked_for_;   // the variables' values of the questions counted in asked_
  std::size_t asked_ = 0;
  std::unique_ptr<PassingBitsInBackground> background_;  // computing for asked_for_
  std::set<RecNo> changed_since_;                         // its records changed while it runs
};

}  // namespace kelv::rt
