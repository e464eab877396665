#pragma once
// A condition made only of text fields against written texts (the filters the query
// builder writes), in a filter's normal form: groups joined by .OR., each of items joined
// by .AND., each item one term or several joined by .OR. It is tested on a record's bytes
// at fixed places, in flat loops: no value is built. Terms raise no error and read
// nothing but the record, so neither the grouping nor testing every term of many records
// at a time (holds_each) changes a result.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/expr/field_search.hpp"
#include "runtime/expr/lexer.hpp"

namespace kelv::rt::expr {

class TextPlan {
 public:
  // One relation between the field at offset/width of the record (deletion flag at 0)
  // and a written text; field_left: the field is the relation's left operand.
  struct Term {
    Token op = Token::Equal;
    bool field_left = true;
    std::size_t offset = 0;
    std::size_t width = 0;
    std::string text;
  };

  explicit TextPlan(Term term);
  // Its compiled terms point into its own.
  TextPlan(const TextPlan&) = delete;
  TextPlan& operator=(const TextPlan&) = delete;
  TextPlan(TextPlan&&) noexcept = default;
  TextPlan& operator=(TextPlan&&) noexcept = default;

  // this .AND. other, when the result keeps the form (else false, and nothing changes).
  bool and_with(TextPlan& other);
  // this .OR. other.
  void or_with(TextPlan& other);

  // Whether `record` satisfies the condition; past the end of a short record a field
  // reads as nothing.
  bool holds(std::string_view record) const;
  // holds() of each of `count` records of `length` bytes laid end to end from `records`,
  // as 1 or 0 in holds[0] to holds[count - 1]. Every test runs over many records at a
  // time, each term in turn.
  void holds_each(const char* records, std::size_t count, std::size_t length, std::uint8_t* holds) const;

 private:
  struct Span {
    std::uint32_t first = 0;
    std::uint32_t end = 0;
  };
  // A term as a record of full length tests it.
  enum class Check : std::uint8_t { Always, Never, Begins, DoesNotBegin, Contains, Other };
  struct Compiled {
    Check check = Check::Other;
    std::uint32_t offset = 0;
    // Begins: the record's 8 bytes from `window` against `word` where `mask` is set (the
    // text's first 8 bytes, or all of a shorter one), then the text's bytes past 8.
    std::uint32_t window = 0;
    std::uint32_t tail = 0;
    std::uint64_t word = 0;
    std::uint64_t mask = 0;
    const char* text = nullptr;
    const Term* term = nullptr;
    std::optional<FieldSearch> search;  // Contains
  };
  // A Begins or DoesNotBegin test within one word (a text of at most 8 bytes).
  struct WordTest {
    std::uint32_t window = 0;
    bool begins = true;
    std::uint64_t word = 0;
    std::uint64_t mask = 0;
  };
  using AnyOf = std::vector<Term>;
  using AllOf = std::vector<AnyOf>;

  static bool term_holds(const Term& term, std::string_view record);
  static Compiled compiled(const Term& term);
  // How long a record must be for the compiled test to read only its bytes.
  static std::size_t reach(const Compiled& c);
  static bool begins(const Compiled& c, const char* record);
  static bool passes(const Compiled& c, const char* record);
  // any[i] |= passes(c, record i) for `count` records of `length` bytes from `records`,
  // of which `readable` (>= count) stand there.
  static void or_each(const Compiled& c, const char* records, std::size_t count, std::size_t length,
                      std::size_t readable, std::uint8_t* any);
  bool holds_in_full(const char* record) const;
  static bool word_passes(const WordTest& w, const char* record) {
    std::uint64_t bytes;
    std::memcpy(&bytes, record + w.window, 8);
    return (((bytes ^ w.word) & w.mask) == 0) == w.begins;
  }
  // Whether every item has a word test that passes, asking nothing more once one fails;
  // kOneTermEach: every item is one term (the query builder's usual filter).
  template <bool kOneTermEach>
  bool words_hold(const char* record) const {
    if constexpr (kOneTermEach) {
      for (const WordTest& w : word_tests_)
        if (!word_passes(w, record)) return false;
      return true;
    }
    for (const Span& item : items_) {
      bool any = false;
      for (std::uint32_t t = item.first; !any && t < item.end; ++t) any = word_passes(word_tests_[t], record);
      if (!any) return false;
    }
    return true;
  }
  // holds_each() by words_hold<kOneTermEach>.
  template <bool kOneTermEach>
  void words_hold_each(const char* records, std::size_t count, std::size_t length, std::uint8_t* holds) const;
  // Whether some group has every item with a term t for which term_passes(t).
  template <typename TermPasses>
  bool some_group_holds(TermPasses term_passes) const {
    for (const Span& group : groups_) {
      bool all = true;
      for (std::uint32_t i = group.first; all && i < group.end; ++i) {
        bool any = false;
        for (std::uint32_t t = items_[i].first; !any && t < items_[i].end; ++t) any = term_passes(t);
        all = any;
      }
      if (all) return true;
    }
    return false;
  }
  // Whether the whole is one group: it is, or every group is a single item (their .OR.
  // is one item).
  bool one_group() const;
  AllOf as_group();
  // The nested form flattened into terms_, items_ and groups_.
  void flatten();

  std::vector<AllOf> any_of_;  // the form, as built
  std::vector<Term> terms_;    // the items' terms in order
  std::vector<Span> items_;    // each a span of terms_
  std::vector<Span> groups_;   // each a span of items_
  std::vector<Compiled> compiled_;  // one a term of terms_
  std::size_t full_length_ = 0;     // a record this long holds every compiled test's bytes
  bool all_of_terms_ = false;       // one group of items of one term each
  // When the whole is one group and every term is a word test: those tests in the
  // order of terms_, else empty.
  std::vector<WordTest> word_tests_;
};

}  // namespace kelv::rt::expr
