#pragma once
// A work area's filter given as expression text. Movement asks it about every record it
// passes over. The answers come from a bitmap of the passing records (PassingRecords),
// kept current as records change and computed again whenever a variable the filter reads
// changes, so every answer is the one the expression gives at that moment: at once for a
// filter that reads only the record, and for one that reads variables once the same
// values have been asked about for a quarter of the table (so values that change at
// every movement cost no more than testing each record).

#include <optional>
#include <string>
#include <string_view>

#include "runtime/index/passing_records.hpp"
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
  bool test(std::string_view record) { return condition_.test(record); }
  // To be told of every change to the table's records (keeps the bitmap current).
  RecordObserver& observer() { return bitmap_; }
  const std::string& text() const { return condition_.text(); }

 private:
  // Whether the bitmap answers this question (counts it).
  bool bitmap_answers();

  TableRecords records_;
  RecordCondition condition_;
  index::PassingRecords bitmap_;
  std::string asked_for_;   // the variables' values of the questions counted in asked_
  std::size_t asked_ = 0;
};

}  // namespace kelv::rt
