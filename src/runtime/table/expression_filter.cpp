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

std::optional<bool> ExpressionFilter::known(RecNo rec) {
  if (rec < 1 || rec > records_.record_count()) return std::nullopt;
  if (!condition_.reads_variables()) return bitmap_.passes(rec);
  std::string now = condition_.fingerprint();
  if (now != asked_for_) {
    asked_for_ = std::move(now);
    asked_ = 0;
  }
  if (asked_ >= bitmap_threshold(records_.record_count())) return bitmap_.passes(rec);
  ++asked_;
  return std::nullopt;
}

}  // namespace kelv::rt
