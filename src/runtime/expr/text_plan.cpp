#include "runtime/expr/text_plan.hpp"

#include <algorithm>
#include <cstring>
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
  compiled_.clear();
  full_length_ = 0;
  for (const Term& t : terms_) {
    compiled_.push_back(compiled(t));
    full_length_ = std::max(full_length_, t.offset + t.width);
  }
  all_of_terms_ = groups_.size() == 1 && std::all_of(items_.begin(), items_.end(), [](const Span& item) {
                    return item.end - item.first == 1;
                  });
}

TextPlan::Compiled TextPlan::compiled(const Term& term) {
  Compiled c{Check::Other, static_cast<std::uint32_t>(term.offset), static_cast<std::uint32_t>(term.text.size()),
             term.text.data(), &term};
  const bool fits = term.text.size() <= term.width;
  if (term.field_left && (term.op == Token::Equal || term.op == Token::NotEqual)) {
    // The field's first text.size() bytes against the text; a text longer than the
    // field never matches, an empty one always does.
    const bool equal = term.op == Token::Equal;
    if (!fits) c.check = equal ? Check::Never : Check::Always;
    else if (term.text.empty()) c.check = equal ? Check::Always : Check::Never;
    else c.check = equal ? Check::Begins : Check::DoesNotBegin;
  } else if (term.field_left && term.op == Token::Identical) {
    c.check = term.text.size() == term.width ? Check::Holds : Check::Never;
  } else if (!term.field_left && term.op == Token::Contains) {
    c.check = Check::Contains;
    c.size = static_cast<std::uint32_t>(term.width);
  }
  return c;
}

bool TextPlan::holds_in_full(const char* record) const {
  const auto passes = [record](const Compiled& c) {
    const char* at = record + c.offset;
    switch (c.check) {
      case Check::Always: return true;
      case Check::Never: return false;
      case Check::Begins: return at[0] == c.text[0] && std::memcmp(at + 1, c.text + 1, c.size - 1) == 0;
      case Check::DoesNotBegin: return at[0] != c.text[0] || std::memcmp(at + 1, c.text + 1, c.size - 1) != 0;
      case Check::Holds: return std::memcmp(at, c.text, c.size) == 0;
      case Check::Contains: return text_contains(std::string_view(at, c.size), c.term->text);
      case Check::Other: break;
    }
    return term_holds(*c.term, std::string_view(record, c.offset + c.term->width));
  };
  if (all_of_terms_) {
    // The query builder's conditions joined by AND: no spans to walk.
    for (const Compiled& c : compiled_)
      if (!passes(c)) return false;
    return true;
  }
  for (const Span& group : groups_) {
    bool all = true;
    for (std::uint32_t i = group.first; all && i < group.end; ++i) {
      const Span item = items_[i];
      bool any = false;
      for (std::uint32_t t = item.first; !any && t < item.end; ++t) any = passes(compiled_[t]);
      all = any;
    }
    if (all) return true;
  }
  return false;
}

bool TextPlan::term_holds(const Term& term, std::string_view record) {
  const std::string_view bytes = term.offset >= record.size() ? std::string_view() : record.substr(term.offset, term.width);
  // The query builder's =, <> and CONTAINS without a call.
  if (term.field_left && term.op == Token::Equal) return texts_equal(bytes, term.text);
  if (term.field_left && term.op == Token::NotEqual) return !texts_equal(bytes, term.text);
  if (!term.field_left && term.op == Token::Contains) return text_contains(bytes, term.text);
  return term.field_left ? texts_hold(term.op, bytes, term.text) : texts_hold(term.op, term.text, bytes);
}

bool TextPlan::holds(std::string_view record) const {
  if (record.size() >= full_length_) return holds_in_full(record.data());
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
