#include "runtime/expr/text_plan.hpp"

#include <algorithm>
#include <utility>

#include "runtime/expr/text_compare.hpp"

namespace kelv::rt::expr {

TextPlan::TextPlan(Term term) : any_of_{{{std::move(term)}}} { flatten(); }

bool TextPlan::and_with(TextPlan& other) {
  if (!one_group() || !other.one_group()) return false;
  AllOf all = as_group();
  for (AnyOf& item : other.as_group()) all.push_back(std::move(item));
  any_of_ = {std::move(all)};
  flatten();
  return true;
}

void TextPlan::or_with(TextPlan& other) {
  for (AllOf& all : other.any_of_) any_of_.push_back(std::move(all));
  flatten();
}

bool TextPlan::one_group() const {
  return any_of_.size() == 1 ||
         std::all_of(any_of_.begin(), any_of_.end(), [](const AllOf& all) { return all.size() == 1; });
}

TextPlan::AllOf TextPlan::as_group() {
  if (any_of_.size() == 1) return std::move(any_of_[0]);
  AnyOf item;
  for (AllOf& all : any_of_)
    for (Term& t : all[0]) item.push_back(std::move(t));
  return {std::move(item)};
}

void TextPlan::flatten() {
  terms_.clear();
  items_.clear();
  groups_.clear();
  for (const AllOf& all : any_of_) {
    const auto first_item = static_cast<std::uint32_t>(items_.size());
    for (const AnyOf& item : all) {
      const auto first_term = static_cast<std::uint32_t>(terms_.size());
      terms_.insert(terms_.end(), item.begin(), item.end());
      items_.push_back({first_term, static_cast<std::uint32_t>(terms_.size())});
    }
    groups_.push_back({first_item, static_cast<std::uint32_t>(items_.size())});
  }
}

bool TextPlan::term_holds(const Term& term, std::string_view record) {
  const std::string_view bytes = term.offset >= record.size() ? std::string_view() : record.substr(term.offset, term.width);
  // The query builder's = and <> without a call.
  if (term.field_left && term.op == Token::Equal) return texts_equal(bytes, term.text);
  if (term.field_left && term.op == Token::NotEqual) return !texts_equal(bytes, term.text);
  return term.field_left ? texts_hold(term.op, bytes, term.text) : texts_hold(term.op, term.text, bytes);
}

bool TextPlan::holds(std::string_view record) const {
  for (const Span& group : groups_) {
    bool all = true;
    for (std::uint32_t i = group.first; all && i < group.end; ++i) {
      const Span item = items_[i];
      bool any = false;
      for (std::uint32_t t = item.first; !any && t < item.end; ++t) any = term_holds(terms_[t], record);
      all = any;
    }
    if (all) return true;
  }
  return false;
}

}  // namespace kelv::rt::expr
