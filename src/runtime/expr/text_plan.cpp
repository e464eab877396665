/*
 * Builds conditions on text fields and tests them on raw record bytes. Merging edits the nested
 * form any_of_, and flatten() then derives from it the flat arrays, the compiled tests and the
 * word tests, so each change of any_of_ must end with that call. A record of at least full_length_
 * bytes goes through the compiled tests, while a shorter one is tested term by term with its
 * fields cut at its end. holds_each does the same for many records, in batches unless word tests
 * alone suffice.
 */
#include "runtime/expr/text_plan.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "runtime/expr/text_compare.hpp"

namespace kelv::rt::expr {

TextPlan::TextPlan(Term term) : any_of_{{{std::move(term)}}} { flatten(); }

bool TextPlan::and_with(TextPlan& other) {
  // Both sides are checked before anything is moved, which is what leaves them unchanged on false.
  // (A .AND. B) .OR. C is refused, having two groups of which one holds two items.
  if (!one_group() || !other.one_group()) return false;
  AllOf all = as_group();
  for (AnyOf& item : other.as_group()) all.push_back(std::move(item));
  any_of_ = {std::move(all)};
  flatten();
  return true;
}

void TextPlan::or_with(TextPlan& other) {
  // The groups are simply appended, so this cannot fail. Their contents are moved out of `other`,
  // which the caller is expected to drop.
  for (AllOf& all : other.any_of_) any_of_.push_back(std::move(all));
  flatten();
}

bool TextPlan::one_group() const {
  return any_of_.size() == 1 ||
         std::all_of(any_of_.begin(), any_of_.end(), [](const AllOf& all) { return all.size() == 1; });
}

// Needs one_group() to be true, as it keeps only the first item of each group when there are
// several. A .OR. B, held as two groups, becomes the single item (A .OR. B). The terms are moved
// out, so any_of_ has to be refilled afterwards.
TextPlan::AllOf TextPlan::as_group() {
  if (any_of_.size() == 1) return std::move(any_of_[0]);
  AnyOf item;
  for (AllOf& all : any_of_)
    for (Term& t : all[0]) item.push_back(std::move(t));
  return {std::move(item)};
}

// Spans are half-open index ranges. (A .OR. B) .AND. C gives three terms, the items {0,2} and
// {2,3}, and the group {0,2}.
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
  // Starts only once terms_ is complete, because each compiled test points into its term and
  // growth of the vector could move the terms.
  for (const Term& t : terms_) {
    compiled_.push_back(compiled(t));
    full_length_ = std::max(full_length_, reach(compiled_.back()));
  }
  all_of_terms_ = groups_.size() == 1 && std::all_of(items_.begin(), items_.end(), [](const Span& item) {
                    return item.end - item.first == 1;
                  });
  word_tests_.clear();
  const bool in_words =
      groups_.size() == 1 && std::all_of(compiled_.begin(), compiled_.end(), [](const Compiled& c) {
        return (c.check == Check::Begins || c.check == Check::DoesNotBegin) && c.tail == 0;
      });
  if (in_words)
    for (const Compiled& c : compiled_)
      word_tests_.push_back({c.window, c.check == Check::Begins, c.word, c.mask});
}

// Operators that no branch below handles, such as < or a written text = field, keep Check::Other
// and are tested by term_holds.
TextPlan::Compiled TextPlan::compiled(const Term& term) {
  Compiled c;
  c.offset = static_cast<std::uint32_t>(term.offset);
  c.text = term.text.data();
  c.term = &term;
  const std::size_t size = term.text.size();
  const bool fits = size <= term.width;
  if (term.field_left && (term.op == Token::Equal || term.op == Token::NotEqual)) {
    // The field's first size bytes against the text; a text longer than the field never
    // matches, an empty one always does.
    const bool equal = term.op == Token::Equal;
    if (!fits) c.check = equal ? Check::Never : Check::Always;
    else if (size == 0) c.check = equal ? Check::Always : Check::Never;
    else c.check = equal ? Check::Begins : Check::DoesNotBegin;
  } else if (term.field_left && term.op == Token::Identical) {
    // As long as the field: it begins with the text or differs.
    if (size != term.width) c.check = Check::Never;
    else c.check = size == 0 ? Check::Always : Check::Begins;
  } else if (!term.field_left && term.op == Token::Contains) {
    if (size == 0) c.check = Check::Always;
    else if (!fits) c.check = Check::Never;
    else c.check = Check::Contains;
  }
  // The search is built only for a text that is not empty and fits the field; the other cases are
  // already decided as Always or Never.
  if (c.check == Check::Contains) c.search.emplace(term.text, term.width);
  if (c.check == Check::Begins || c.check == Check::DoesNotBegin) {
    // 8 bytes that end with the text's last (or hold its first 8), inside the record.
    const std::size_t head = std::min<std::size_t>(size, 8);
    // For 'ABC' at offset 10 the window starts at 5 and the text fills its bytes 5 to 7. Near the
    // record's start the window stays at 0: 'AB' at offset 1 fills bytes 1 and 2. A text of 11
    // bytes has its window at its own offset and a tail of 3.
    const std::size_t window = term.offset + head >= 8 ? term.offset + head - 8 : 0;
    unsigned char word[8] = {}, mask[8] = {};
    std::memcpy(word + (term.offset - window), term.text.data(), head);
    std::memset(mask + (term.offset - window), 0xFF, head);
    c.window = static_cast<std::uint32_t>(window);
    c.tail = static_cast<std::uint32_t>(size - head);
    // Loaded from bytes the same way as begins() loads the record, so the comparison does not
    // depend on the machine's byte order.
    std::memcpy(&c.word, word, 8);
    std::memcpy(&c.mask, mask, 8);
  }
  return c;
}

std::size_t TextPlan::reach(const Compiled& c) {
  const std::size_t field_end = c.offset + c.term->width;
  // A window held at 0 can end after the field: a field of 2 bytes at offset 1 ends at 3, yet the
  // test reads 8 bytes.
  return c.check == Check::Begins || c.check == Check::DoesNotBegin ? std::max<std::size_t>(field_end, c.window + 8)
                                                                    : field_end;
}

bool TextPlan::begins(const Compiled& c, const char* record) {
  std::uint64_t bytes;
  std::memcpy(&bytes, record + c.window, 8);
  // The XOR leaves bits only where the bytes differ, and the mask drops those outside the text. A
  // tail exists only when the word already covered the text's first 8 bytes, hence the + 8. The
  // record must hold at least reach(c) bytes.
  return ((bytes ^ c.word) & c.mask) == 0 &&
         (c.tail == 0 || std::memcmp(record + c.offset + 8, c.text + 8, c.tail) == 0);
}

bool TextPlan::passes(const Compiled& c, const char* record) {
  switch (c.check) {
    case Check::Always: return true;
    case Check::Never: return false;
    case Check::Begins: return begins(c, record);
    case Check::DoesNotBegin: return !begins(c, record);
    case Check::Contains: return c.search->found_in(record + c.offset);
    case Check::Other: break;
  }
  // The view ends with the field, so term_holds sees its full width.
  return term_holds(*c.term, std::string_view(record, c.offset + c.term->width));
}

bool TextPlan::holds_in_full(const char* record) const {
  if (!word_tests_.empty()) return all_of_terms_ ? words_hold<true>(record) : words_hold<false>(record);
  if (all_of_terms_) {
    // The query builder's conditions joined by AND: no spans to walk.
    for (const Compiled& c : compiled_)
      if (!passes(c, record)) return false;
    return true;
  }
  return some_group_holds([&](std::uint32_t t) { return passes(compiled_[t], record); });
}

void TextPlan::or_each(const Compiled& c, const char* records, std::size_t count, std::size_t length,
                       std::size_t readable, std::uint8_t* any) {
  // The field of a record some way ahead is asked for while this one is tested: a pass
  // over a large table waits on memory otherwise, the cores' own prefetching seeing too
  // little of each record to keep up.
  constexpr std::size_t kAhead = 32;
  // One loop per kind of test, so that no record waits on a choice among them.
  const auto each = [&](auto test) {
    for (std::size_t i = 0; i < count; ++i) {
      // `readable` may exceed `count`, so the look-ahead runs on into the next batch but stays
      // within the records that exist.
      if (i + kAhead < readable) __builtin_prefetch(records + (i + kAhead) * length + c.offset);
      // Results are added to what is there, so the terms of one item can share `any`; the caller
      // clears it before the first.
      any[i] |= static_cast<std::uint8_t>(test(records + i * length));
    }
  };
  switch (c.check) {
    case Check::Always: return each([](const char*) { return true; });
    case Check::Never: return;
    case Check::Begins: return each([&c](const char* r) { return begins(c, r); });
    case Check::DoesNotBegin: return each([&c](const char* r) { return !begins(c, r); });
    case Check::Contains: return each([&c](const char* r) { return c.search->found_in(r + c.offset); });
    case Check::Other: return each([&c](const char* r) { return passes(c, r); });
  }
}

template <bool kOneTermEach>
void TextPlan::words_hold_each(const char* records, std::size_t count, std::size_t length,
                               std::uint8_t* holds) const {
  constexpr std::size_t kAhead = 32;  // as in or_each
  // The first test's window is the one place that is read in every record, as later tests may be
  // skipped. word_tests_ must not be empty here.
  const std::uint32_t first_window = word_tests_.front().window;
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) __builtin_prefetch(records + (i + kAhead) * length + first_window);
    holds[i] = static_cast<std::uint8_t>(words_hold<kOneTermEach>(records + i * length));
  }
}

void TextPlan::holds_each(const char* records, std::size_t count, std::size_t length, std::uint8_t* holds) const {
  // Records this short would be read past their end by the compiled tests, so each takes the
  // term-by-term path of holds().
  if (length < full_length_) {
    for (std::size_t i = 0; i < count; ++i)
      holds[i] = static_cast<std::uint8_t>(this->holds(std::string_view(records + i * length, length)));
    return;
  }
  if (!word_tests_.empty()) {
    if (all_of_terms_) words_hold_each<true>(records, count, length, holds);
    else words_hold_each<false>(records, count, length, holds);
    return;
  }
  // Batches keep the two scratch arrays small and on the stack: 600 records are done as 256, 256
  // and 88.
  constexpr std::size_t kBatch = 256;
  std::uint8_t all[kBatch], any[kBatch];
  for (std::size_t done = 0; done < count; done += kBatch) {
    const std::size_t n = std::min(kBatch, count - done);
    const char* first = records + done * length;
    std::uint8_t* out = holds + done;
    std::fill_n(out, n, 0);
    for (const Span& group : groups_) {
      // Each level starts from its neutral value: 1 for the items joined by .AND., 0 for the terms
      // and groups joined by .OR.
      std::fill_n(all, n, 1);
      for (std::uint32_t i = group.first; i < group.end; ++i) {
        std::fill_n(any, n, 0);
        for (std::uint32_t t = items_[i].first; t < items_[i].end; ++t)
          or_each(compiled_[t], first, n, length, count - done, any);
        for (std::size_t r = 0; r < n; ++r) all[r] &= any[r];
      }
      for (std::size_t r = 0; r < n; ++r) out[r] |= all[r];
    }
  }
}

bool TextPlan::term_holds(const Term& term, std::string_view record) {
  const std::string_view bytes = term.offset >= record.size() ? std::string_view() : record.substr(term.offset, term.width);
  // The query builder's =, <> and CONTAINS without a call.
  if (term.field_left && term.op == Token::Equal) return texts_equal(bytes, term.text);
  if (term.field_left && term.op == Token::NotEqual) return !texts_equal(bytes, term.text);
  if (!term.field_left && term.op == Token::Contains) return text_contains(bytes, term.text);
  // Operand order matters: a field holding "ABC" satisfies field = 'AB', but 'AB' = field fails,
  // as the left text is shorter than the right.
  return term.field_left ? texts_hold(term.op, bytes, term.text) : texts_hold(term.op, term.text, bytes);
}

bool TextPlan::holds(std::string_view record) const {
  if (record.size() >= full_length_) return holds_in_full(record.data());
  // Uses terms_ rather than compiled_, whose tests assume full-width fields. In a record of 5
  // bytes, a 3-byte field at offset 4 reads as one byte.
  return some_group_holds([&](std::uint32_t t) { return term_holds(terms_[t], record); });
}

}  // namespace kelv::rt::expr
