/*
 * Answers filter questions from the bitmap once bitmap_answers allows it, and otherwise returns
 * nullopt so that the caller tests the record's own bytes.
 */
#include "runtime/table/expression_filter.hpp"

#include <algorithm>

namespace kelv::rt {
namespace {

// Questions under unchanged variables after which the bitmap pays for computing it.
std::size_t bitmap_threshold(RecNo records) { return std::max<std::size_t>(64, records / 4); }

}  // namespace

ExpressionFilter::ExpressionFilter(TableFile& table, std::string_view text, expr::Scope* variables)
    : records_(table),
      condition_(text, field_slots(table), variables),
      bitmap_(
          records_, [this](std::string_view record) { return condition_.test(record); },
          [this] { return condition_.fingerprint(); }) {}

bool ExpressionFilter::bitmap_answers() {
  if (!condition_.reads_variables()) return true;
  std::string now = condition_.fingerprint();
  if (now != asked_for_) {
    asked_for_ = std::move(now);
    asked_ = 0;
  }
  // With 1000 records the threshold is 250: that many questions under one set of values get false,
  // and the next one gets the bitmap; 100 records still need 64.
  if (asked_ >= bitmap_threshold(records_.record_count())) return true;
  ++asked_;
  return false;
}

std::optional<bool> ExpressionFilter::known(RecNo rec) {
  // The range test comes first, so a record number outside the table is not counted as a question.
  if (rec < 1 || rec > records_.record_count() || !bitmap_answers()) return std::nullopt;
  return bitmap_.passes(rec);
}

std::optional<RecNo> ExpressionFilter::next_in_file_order(RecNo rec, bool forward) {
  if (!bitmap_answers()) return std::nullopt;
  return forward ? bitmap_.next_after(rec) : bitmap_.prev_before(rec);
}

}  // namespace kelv::rt
