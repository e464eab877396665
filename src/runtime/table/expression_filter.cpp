#include "runtime/table/expression_filter.hpp"

#include "runtime/error/error.hpp"
#include "runtime/table/passing_bits.hpp"

namespace kelv::rt {
namespace {

// Questions under unchanged variables after which the bitmap is worth computing: it is
// computed elsewhere, so the questions never wait for it; values that change at every
// movement start few passes, each stopped at the next change.
constexpr std::size_t kQuestionsBeforeBitmap = 64;

}  // namespace

ExpressionFilter::ExpressionFilter(TableFile& table, std::string_view text, expr::Scope* variables)
    : table_(table),
      records_(table),
      condition_(text, field_slots(table), variables),
      bitmap_(
          records_, [this](std::string_view record) { return condition_.test(record); },
          [this] { return condition_.fingerprint(); },
          index::PassingRecords::Filler([this, &table](std::vector<std::uint64_t>& bits) {
            mark_passing(table.stored_records(), condition_, bits);
          })) {
  start_ahead();
}

void ExpressionFilter::start_ahead() {
  if (!condition_.reads_variables()) return;
  try {
    std::string values = condition_.fingerprint();
    background_ = std::make_unique<PassingBitsInBackground>(table_, condition_);
    asked_for_ = std::move(values);
    asked_ = kQuestionsBeforeBitmap;
  } catch (const Error&) {
    // A variable that does not exist yet: the questions start the pass, and raise the
    // error where they evaluate the filter.
  }
}

bool ExpressionFilter::bitmap_answers() {
  if (!condition_.reads_variables()) return true;
  std::string now = condition_.fingerprint();
  if (now != asked_for_) {
    asked_for_ = std::move(now);
    asked_ = 0;
    background_.reset();
    changed_since_.clear();
  }
  if (asked_ < kQuestionsBeforeBitmap) {
    ++asked_;
    return false;
  }
  return bitmap_.current_for(asked_for_) || background_bits_taken();
}

bool ExpressionFilter::background_bits_taken() {
  if (!background_) {
    background_ = std::make_unique<PassingBitsInBackground>(table_, condition_);
    return false;
  }
  if (!background_->ended()) return false;
  std::optional<std::vector<std::uint64_t>> bits = background_->take();
  const RecNo covered = background_->records();
  background_.reset();
  // A failed pass leaves the bitmap to compute here, where the failure is raised.
  if (bits) {
    bitmap_.adopt(std::move(*bits), covered, asked_for_);
    for (const RecNo rec : changed_since_) bitmap_.judge_again(rec);
    for (RecNo rec = covered + 1; rec <= records_.record_count(); ++rec) bitmap_.judge_again(rec);
  }
  changed_since_.clear();
  return true;
}

std::optional<bool> ExpressionFilter::judged_in_background(RecNo rec) const {
  // The pass judged the record as it stood when the pass began.
  if (!background_ || changed_since_.contains(rec)) return std::nullopt;
  return background_->passed(rec);
}

void ExpressionFilter::changed(RecNo rec) {
  if (background_ && rec <= background_->records()) changed_since_.insert(rec);
}

// A record added while a pass runs lies past the records it covers: all of those are
// judged again when its bits are taken.
void ExpressionFilter::Changes::appended(RecNo rec, std::string_view record) { filter_.bitmap_.appended(rec, record); }

void ExpressionFilter::Changes::replaced(RecNo rec, std::string_view old_record, std::string_view new_record) {
  filter_.changed(rec);
  filter_.bitmap_.replaced(rec, old_record, new_record);
}

void ExpressionFilter::Changes::deletion_changed(RecNo rec, bool deleted) {
  filter_.changed(rec);
  filter_.bitmap_.deletion_changed(rec, deleted);
}

void ExpressionFilter::Changes::reset() {
  filter_.background_.reset();
  filter_.changed_since_.clear();
  filter_.bitmap_.reset();
}

std::optional<bool> ExpressionFilter::known(RecNo rec) {
  if (rec < 1 || rec > records_.record_count()) return std::nullopt;
  if (!bitmap_answers()) return judged_in_background(rec);
  return bitmap_.passes(rec);
}

const index::PassingRecords* ExpressionFilter::bitmap_for_a_run() {
  if (!bitmap_answers()) return nullptr;
  bitmap_.bring_up_to_date();
  return &bitmap_;
}

std::optional<RecNo> ExpressionFilter::next_in_file_order(RecNo rec, bool forward) {
  if (!bitmap_answers()) return std::nullopt;
  return forward ? bitmap_.next_after(rec) : bitmap_.prev_before(rec);
}

}  // namespace kelv::rt
