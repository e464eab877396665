/*
 * Exercises the filter expressions evaluated over fixed-width records: how texts compare, what
 * parses, how names are bound, and how keys are cut from a record. Records are plain byte strings
 * whose field positions must agree with the slots handed to the parser. An expression is parsed
 * against a scope, the scope is given a record, and only then is the expression evaluated.
 * Conditions and keys that read the record's bytes directly are checked against an equivalent text
 * that needs evaluating, and both must give the same answer.
 */
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "runtime/error/error.hpp"
#include "runtime/expr/expression.hpp"
#include "runtime/expr/record_key.hpp"
#include "runtime/expr/record_scope.hpp"
#include "runtime/expr/text_compare.hpp"
#include "runtime/table/record_condition.hpp"

namespace kelv::rt::expr {
namespace {

// A few fields of the frequency layout, deletion flag at offset 0.
std::vector<FieldSlot> layout() {
  // Each slot is name, offset, width and type, and starts where the one before it ends: 1 + 25 =
  // 26, 26 + 10 = 36, up to print at 78. A whole record is therefore 79 bytes. A change here needs
  // the same change in record(), which writes the widths out again.
  return {{"AGENCY_NAM", 1, 25, 'C'}, {"FREQUENCY", 26, 10, 'C'}, {"CITY", 36, 20, 'C'},
          {"STATE", 56, 2, 'C'},      {"GROUP", 58, 20, 'C'},     {"PRINT", 78, 1, 'L'}};
}

// Cuts as well as fills: pad("ABC", 2) gives "AB". A text that is too long thus cannot push the
// fields after it out of place.
std::string pad(std::string s, std::size_t w) {
  s.resize(w, ' ');
  return s;
}

// Arguments come in layout order, and those left out become blank fields.
std::string record(const std::string& agency, const std::string& freq, const std::string& city,
                   const std::string& state = "", const std::string& group = "", char print = 'F') {
  // The leading blank is the deletion flag, which puts the first field at offset 1. The widths add
  // up to 1 + 25 + 10 + 20 + 2 + 20 + 1 = 79 whatever the arguments hold.
  return " " + pad(agency, 25) + pad(freq, 10) + pad(city, 20) + pad(state, 2) + pad(group, 20) + print;
}

// Variables by name, read anew at every evaluation.
class Variables final : public Scope {
 public:
  // Keys must be in lower case, because bind() folds the name before it looks here; an entry
  // stored as "City" would not be found.
  std::map<std::string, std::string> text;
  Accessor bind(std::string_view name) override {
    std::string lower;
    // tolower is undefined for negative values, which a plain char above 0x7F can have, hence the
    // cast to unsigned char first.
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // An empty accessor reports that the name is not known; testing with count() keeps operator[]
    // below from creating the entry.
    if (!text.count(lower)) return {};
    // The accessor holds the entry's address, not its text, so later assignments show up. A
    // std::map does not move its entries when others are added, but erasing this one would leave
    // the pointer dangling.
    std::string* v = &text[lower];
    return [v] { return Value::of_text(*v); };
  }
};

// Parses against the layout and the variables before any record is set, so parsing cannot depend
// on the record's contents. The scope is declared first and so outlives the expression bound to
// it.
bool holds(const std::string& filter, const std::string& rec, Variables* vars = nullptr) {
  RecordScope scope(layout(), vars);
  Expression e = Expression::parse(filter, scope);
  scope.set_record(rec);
  return e.test();
}

// Only as many bytes of the left text as the right one has take part, so the sides are not
// interchangeable: "POLICE DEPT" against "POLICE" is 0, while "POLICE" against "POLICE DEPT" is -1
// because the left runs out first. An empty right side equals everything.
TEST(ExprTextCompare, RightSideLengthDecides) {
  struct Case { const char* left; const char* right; int sign; };
  // Digits compare as characters: "154.785" is below "50" because '1' comes before '5'. Lower case
  // sorts after upper case, so "police" is above "POLICE".
  const Case cases[] = {
      {"POLICE DEPT", "POLICE", 0}, {"POLICE", "POLICE DEPT", -1}, {"anything", "", 0},
      {"", "", 0},                  {"", "A", -1},                 {"MIAMI", "M", 0},
      {"NEW YORK", "M", 1},         {"154.785", "50", -1},         {"police", "POLICE", 1},
  };
  for (const Case& c : cases) {
    const int got = compare_texts(c.left, c.right);
    // Only the sign of the result is checked, reduced here to -1, 0 or 1; the size of a nonzero
    // result is left open.
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.left << " vs " << c.right;
    EXPECT_EQ(texts_equal(c.left, c.right), c.sign == 0) << c.left << " vs " << c.right;
  }
}

// Every text is searched for in every other and in itself, with string_view::find as the
// reference. "FIFIRE" needs the search to start again after a partial match: "FIRE" fails at
// offset 0 on its third byte and is found at offset 2. The empty needle is found everywhere.
TEST(ExprTextCompare, ContainsFindsANeedleAnywhere) {
  const char* texts[] = {"", "F", "FIRE", "CITY FIRE", "FIRE DEPT", "FIFIRE", "FIR", "fire", "  FIRE  "};
  for (const char* haystack : texts)
    for (const char* needle : texts)
      EXPECT_EQ(text_contains(haystack, needle), std::string_view(haystack).find(needle) != std::string_view::npos)
          << needle << " in " << haystack;
}

// Fields take part at full width, trailing blanks included. So city == 'BOSTON' fails, as 6 bytes
// are not 20, and city $ 'CITY OF BOSTON' fails because the padded field does not occur there.
// With 'BOS' = city the field is the right side and its 20 bytes count, so the shorter left text
// is less. The ordering operators follow the same prefix rule: MIAMI equals 'M', so city > 'M' is
// false and city <= 'M' is true.
TEST(ExprFilter, ComparisonRulesOnRecords) {
  struct Case { std::string filter; std::string rec; bool expected; };
  const Case cases[] = {
      // A search text matches a field that begins with it, case-sensitively.
      {"frequency = '154'", record("", "154.190", ""), true},
      {"frequency = '154'", record("", "154.4", ""), true},
      {"agency_nam = 'POLICE'", record("POLICE DEPT", "", ""), true},
      {"agency_nam = 'police'", record("POLICE DEPT", "", ""), false},
      {"group = ''", record("", "", "", "", "FIRE"), true},
      // The query builder's operators.
      {"city <> 'BOS'", record("", "", "BOSTON"), false},
      {"city <> 'BOS'", record("", "", "BOS"), false},
      {"city <> 'BOS'", record("", "", "MIAMI"), true},
      {"city # 'BOS'", record("", "", "BOSTON"), false},
      {"city != 'BOS'", record("", "", "MIAMI"), true},
      {"city > 'M'", record("", "", "MIAMI"), false},
      {"city > 'M'", record("", "", "NEW YORK"), true},
      {"city <= 'M'", record("", "", "MIAMI"), true},
      {"city < 'M'", record("", "", "BOSTON"), true},
      {"city >= 'N'", record("", "", "MIAMI"), false},
      {"city == 'BOSTON              '", record("", "", "BOSTON"), true},
      {"city == 'BOSTON              '", record("", "", "BOSTONIA"), false},
      {"city == 'BOSTON'", record("", "", "BOSTON"), false},
      {"('fire' $ agency_nam)", record("FIRE DEPT", "", ""), false},
      {"('FIRE' $ agency_nam)", record("CITY FIRE DEPT", "", ""), true},
      {"frequency < '50'", record("", "154.785", ""), true},
      {"frequency >= '154'.AND.frequency < '156'", record("", "155.010", ""), true},
      {"frequency >= '154'.AND.frequency < '156'", record("", "156.010", ""), false},
      // .AND. binds more tightly than .OR.
      {"state == 'CA'.OR.state == 'NV'.AND.city = 'X'", record("", "", "RENO", "CA"), true},
      {"(state == 'CA'.OR.state == 'NV').AND.city = 'X'", record("", "", "RENO", "CA"), false},
      {"state == 'CA'.AND.(city = 'X'.OR.city = 'R')", record("", "", "RENO", "CA"), true},
      {"city = 'R'.AND.state == 'NV'.OR.city = 'R'.AND.state == 'CA'", record("", "", "RENO", "CA"), true},
      {"city = 'R'.AND.state == 'NV'.OR.city = 'X'.AND.state == 'CA'", record("", "", "RENO", "CA"), false},
      {"agency_nam == 'COUNTY SHERIFF           '.AND.('FIRE' $ agency_nam).OR.state <> 'NV'",
       record("COUNTY SHERIFF", "", "", "NV"), false},
      {".NOT. city = 'B' .and. STATE = \"CA\"", record("", "", "RENO", "CA"), true},
      {"!print", record("", "", "", "", "", 'T'), false},
      {"print = .T.", record("", "", "", "", "", 'T'), true},
      {"agency_nam + frequency = 'A" + std::string(24, ' ') + "1'", record("A", "154", ""), true},
      {"1 + 2 = 3", record("", "", ""), true},
      // A written text on the left of a field keeps its place.
      {"'M' > city", record("", "", "BOSTON"), true},
      {"'BOS' = city", record("", "", "BOSTON"), false},
      {"'BOS' < city", record("", "", "BOSTON"), true},
      {"city $ 'CITY OF BOSTON'", record("", "", "BOSTON"), false},
      {"'BOSTON              ' == city", record("", "", "BOSTON"), true},
  };
  for (const Case& c : cases) EXPECT_EQ(holds(c.filter, c.rec), c.expected) << c.filter;
}

// A field compared with a written text is read straight from the record and grouped with
// its neighbours; the same field joined with '' goes through the general comparison.
TEST(ExprFilter, FieldAgainstWrittenTextGivesTheGeneralComparisonsAnswers) {
  // The last record stops after 60 of its 79 bytes: state, at 56 and 57, is whole, but group, from
  // 58, has only "FI" left. Both routes must treat the missing bytes alike.
  const std::string records[] = {
      record("POLICE DEPT", "154.190", "BOSTON", "MA", "FIRE"), record("FIRE", "155", "Milford", "MA", "EMS"),
      record("", "", "", "", ""),                                record("AMBUL", "460.5", "RENO", "NV", "HAM"),
      record("MA", "1", "MILFORD", "MD", "FIREWORKS"),
      // Blanks, case, a number with odd spacing, a deleted record, a record cut short.
      record("  POLICE", " 154.19", "boston", "ma", "fire"), "*" + record("FIRE", "155", "Milford", "MA", "FIRE").substr(1),
      record("FIRE DEPT MA", "  155 .5", "MILFORD", " M", "FIRE "), record("", "", "", "MA", "FIRE").substr(0, 60),
  };
  const char* filters[] = {
      "state=\"MA\" .and. group=\"FIRE\" .and. city<>\"Milford\"",
      "state=\"MA\" .and. (group=\"FIRE\" .or. group=\"EMS\" .or. group=\"HAM\")",
      "(group='FIRE' .or. group='HAM') .and. state='M'",
      "(group='FIRE' .or. group='HAM') .and. (state='N' .or. city='BOS')",
      "(city='R' .and. state=='NV' .or. city='M') .and. group<>'FIRE'",
      "city='M' .and. (state='MD' .or. state='MA' .and. group='EMS')",
      "state=='MA' .or. city==' ' .or. group=''",
      "frequency>='154' .and. frequency<'156' .or. agency_nam<=''",
      "city<'N' .and. city>'B' .or. 'MA'$agency_nam .and. group#'EMS'",
      "'BOSTON' = city .or. 'M' < state .and. 'FIRE' > group",
      "'Milford' <> city .or. 'MA' # state",
      ".not. (state='MA' .and. group='FIRE')",
      "'DEPT'$agency_nam .or. 'Milford'$city .or. ''$group .and. 'MA   '$agency_nam",
      "'MA'$agency_nam .and. '155'$frequency .or. ' 154'$frequency .or. 'FIRE'$group",
      "frequency=' 154' .or. frequency<>'155' .and. frequency==' 154.19   '",
      "state='' .and. city<>'' .or. group>'' .or. agency_nam<''",
      // Texts longer than the field, and as long.
      "state='MAX' .or. state<>'MAX' .and. state=='MA' .and. state<>'M'",
  };
  // Only conditions of text fields against written texts are shared among threads.
  EXPECT_TRUE(RecordCondition(filters[0], layout(), nullptr).shareable());
  // One unsuitable part is enough to rule out sharing: a .not., the logical field print, a
  // computed left side, or print joined to a comparison that would qualify alone.
  for (const char* other : {".not. state='MA'", "print", "(state+'')='MA'", "state='MA' .and. print"})
    EXPECT_FALSE(RecordCondition(other, layout(), nullptr).shareable()) << other;
  // Matches whole lower-case field names, so state="MA" becomes (state+'')="MA". The parentheses
  // make the join happen before the comparison. A written text in these filters must not contain
  // such a name as a lower-case word, or it would be rewritten too.
  const std::regex field(R"(\b(agency_nam|frequency|city|state|group)\b)");
  for (const char* filter : filters) {
    const std::string general = std::regex_replace(filter, field, "($1+'')");
    for (const std::string& rec : records) {
      EXPECT_EQ(holds(filter, rec), holds(general, rec)) << filter << " on " << rec;
      // What a pass over the table tests: the record's bytes, without the scope.
      RecordCondition condition(filter, layout(), nullptr);
      EXPECT_EQ(condition.test(rec), holds(general, rec)) << filter << " on " << rec;
      // The filter with .not. is in the list but is not shareable, so test_shared is called only
      // where the condition allows it.
      if (condition.shareable()) {
        EXPECT_EQ(condition.test_shared(rec), holds(general, rec)) << filter << " on " << rec;
      }
    }
  }
}

// The substring and beginning tests compiled to fixed places of the record, record by
// record and many at a time, against the general comparison: at the field's ends, longer
// than the field, empty, in another case, in code page 437, and across into the next field.
TEST(ExprFilter, CompiledSubstringAndBeginningGiveTheGeneralComparisonsAnswers) {
  // Twenty-five different letters fill agency_nam exactly, so any piece cut from them can match at
  // one place only.
  const std::string a25 = "ABCDEFGHIJKLMNOPQRSTUVWXY";
  // In the record built from a25, agency_nam ends in Y and frequency begins with Z. The bytes of
  // a25 + "Z" therefore stand in the record although no single field holds them, and a search that
  // ran past the field's end would find them.
  const std::vector<std::string> records = {
      record("ZEPPELIN AIRSHIP CO", "154.190", "NOWHERE", "ZZ", "FIRE"),
      record(std::string(17, ' ') + "ZEPPELIN", "", "ZEPPELINVILLE", "Z"),  // ends on the field's last byte
      record("ZEPPELI", "N", "", "ZZ"),                                      // runs on into the next field
      record(a25, "ZEPPELIN", a25.substr(0, 20), "AB", a25.substr(5, 20)),
      record("zeppelin", "", "Nowhere", "zz"),
      record("M\x81NCHEN STRA\xE1" "E \x9A\xFF", "", "\xE1\x81", "\x81\xE1"),
      record("", "", "", ""),
      "*" + record("ZEPPELIN", "", "NOWHERE", "ZZ").substr(1),
  };
  // The needle "*" occurs only as the last record's deletion flag, at offset 0 and outside every
  // field, so it must not be found. Literals such as "\xE1" "E" are split because the E would
  // otherwise be read as another hex digit.
  const std::string needles[] = {
      "", "Z", "ZZ", "ZEPPELIN", "zeppelin", "ZEPPELIN ", " ZEPPELIN", "PELIN", "ELIN AIRSHIP", "N AIRSHIP CO",
      a25.substr(0, 9), a25.substr(16), a25.substr(6, 11), a25.substr(3, 18), a25.substr(1, 23), a25, a25 + "Z",
      "ZEPPELINVILLE", "\x81", "\xE1" "E \x9A", "\x81\xE1", "*", "NOWHERE", "Nowhere", "FIRE",
  };
  // The records lie end to end without separators, so they must all have the same length; the
  // deleted one drops its first byte before "*" is put in front.
  std::string laid;
  for (const std::string& rec : records) laid += rec;
  const std::regex field(R"(\b(agency_nam|city|state|group)\b)");
  for (const std::string& needle : needles) {
    const std::string q = "'" + needle + "'";
    for (const std::string& filter :
         {q + " $ agency_nam", q + " $ city", q + " $ state", q + " $ group", "agency_nam = " + q, "city <> " + q,
          "state = " + q, "agency_nam == " + q, "city = 'NOWHERE' .OR. " + q + " $ agency_nam .OR. state = " + q}) {
      const std::string general = std::regex_replace(filter, field, "($1+'')");
      RecordCondition condition(filter, layout(), nullptr);
      ASSERT_TRUE(condition.shareable()) << filter;
      // Filled with 2, which is neither answer, so a record whose result is not written fails the
      // check below.
      std::vector<std::uint8_t> each(records.size(), 2);
      // The third argument is the distance from one record to the next, taken from the first
      // record and valid for all.
      condition.test_shared_each(laid.data(), records.size(), records[0].size(), each.data());
      for (std::size_t i = 0; i < records.size(); ++i) {
        const bool expected = holds(general, records[i]);
        EXPECT_EQ(condition.test_shared(records[i]), expected) << filter << " on " << records[i];
        EXPECT_EQ(each[i], expected ? 1 : 0) << filter << " on " << records[i] << ", many at a time";
      }
    }
  }
}

TEST(ExprFilter, FollowsItsVariableAtEachEvaluation) {
  Variables vars;
  vars.text["group_open"] = "FIRE";
  RecordScope scope(layout(), &vars);
  // group_open is bound once, here; each test() below then reads its current text.
  Expression e = Expression::parse("group=group_open", scope);
  // Both records are held in variables, so their bytes last through every test() that follows a
  // set_record.
  const std::string fire_dept = record("", "", "", "", "FIRE DEPT");
  const std::string police = record("", "", "", "", "POLICE");
  scope.set_record(fire_dept);
  EXPECT_TRUE(e.test());
  scope.set_record(police);
  EXPECT_FALSE(e.test());
  vars.text["group_open"] = "";  // an emptied group admits every record
  // Record and expression are unchanged since the last test; only the variable differs, and an
  // empty right side matches POLICE.
  EXPECT_TRUE(e.test());
  vars.text["group_open"] = "fire";
  scope.set_record(fire_dept);
  EXPECT_FALSE(e.test());
}

TEST(ExprFilter, FieldWinsOverVariableOfTheSameName) {
  Variables vars;
  vars.text["city"] = "NOT THE FIELD";
  // Were the variable to win, "NOT THE FIELD" would not begin with RENO and the filter would be
  // false.
  EXPECT_TRUE(holds("CITY = 'RENO'", record("", "", "RENO"), &vars));
}

TEST(ExprErrors, TextThatDoesNotParseNamesThePlace) {
  struct Case { const char* text; const char* column; };
  // Columns count from 1, and a text that ends too soon is reported one past its end: "city = "
  // has 7 characters, so column 8. An unclosed text is reported at its opening quote. Comparisons
  // do not chain, so the second = in city = 'A' = 'B' is the error, at column 12.
  const Case cases[] = {
      {"city = ", "column 8"},        {"(city = 'A'", "column 12"}, {"city = 'A", "column 8"},
      {"city 'A'", "column 6"},       {"city = 'A' .XOR. 1", "column 12"},
      {"city = 'A' = 'B'", "column 12"}, {"", "column 1"},       {"city @ 'A'", "column 6"},
  };
  for (const Case& c : cases) {
    RecordScope scope(layout());
    try {
      Expression::parse(c.text, scope);
      ADD_FAILURE() << "parsed: " << c.text;
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Expression) << c.text;
      EXPECT_NE(e.info().description.find(c.column), std::string::npos) << c.text << ": " << e.what();
    }
  }
}

// Found by fuzzing: evaluation recurses through the tree, so nesting and length are
// bounded by a parse error instead of a stack overflow.
TEST(ExprErrors, TooDeepOrTooLongIsAnErrorNeverAStackOverflow) {
  // A sum of 60001 characters without a single bracket: the nesting limit does not answer for it,
  // the length limit does.
  const std::string sum = [] {
    std::string s = "1";
    while (s.size() < 60000) s += "+1";
    return s;
  }();
  // The 10078 brackets break both limits and must be reported as too long, so length is judged
  // first. Brackets, .NOT. and unary minus each go one level past kMaxNesting; these texts must
  // themselves stay within kMaxLength, or the message would be the other one.
  const std::pair<std::string, const char*> cases[] = {
      {std::string(10078, '('), "longer than"},
      {std::string(Expression::kMaxNesting + 1, '(') + "1" + std::string(Expression::kMaxNesting + 1, ')'), "nested too deeply"},
      {[] { std::string s; for (std::size_t i = 0; i <= Expression::kMaxNesting; ++i) s += ".NOT. "; return s + ".T."; }(),
       "nested too deeply"},
      {std::string(Expression::kMaxNesting + 1, '-') + "1", "nested too deeply"},
      {sum, "longer than"},
  };
  for (const auto& [text, said] : cases) {
    RecordScope scope(layout());
    try {
      Expression::parse(text, scope);
      ADD_FAILURE() << "parsed: " << text.substr(0, 20);
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Expression);
      EXPECT_NE(e.info().description.find(said), std::string::npos) << e.what();
    }
  }
  // Just inside both limits it parses and evaluates.
  RecordScope scope(layout());
  // Exactly kMaxNesting levels, one fewer than the bracketed case that fails above.
  std::string deep = std::string(Expression::kMaxNesting, '(') + "1" + std::string(Expression::kMaxNesting, ')');
  EXPECT_EQ(Expression::parse(deep, scope).evaluate().number, 1);
  // Grows two characters at a time, so it stops at kMaxLength or one short of it.
  std::string longest = "1";
  while (longest.size() + 2 <= Expression::kMaxLength) longest += "+1";
  // n ones and n - 1 plus signs make 2n - 1 characters, so the sum is (length + 1) / 2: "1+1+1"
  // has 5 characters and gives 3.
  EXPECT_EQ(Expression::parse(longest, scope).evaluate().number, double((longest.size() + 1) / 2));
}

TEST(ExprErrors, UnknownNameAndWrongTypes) {
  RecordScope scope(layout());
  try {
    // An unknown name is refused while parsing, before any record is set, and has an error kind of
    // its own.
    Expression::parse("nosuch = 'A'", scope);
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::Undefined);
  }
  const std::string rec = record("A", "1", "B");
  scope.set_record(rec);
  // A lone text field is a valid expression but not a truth value, so it is test() that refuses
  // it. Logical values have no order, which rules out .T. < .F.
  for (const char* text : {"city = 5", "city .AND. .T.", "city", "5 $ 'A'", ".T. < .F."}) {
    // Parsing stands outside the try block: these texts must parse, and the type error must come
    // from evaluation.
    Expression e = Expression::parse(text, scope);
    try {
      e.test();
      ADD_FAILURE() << text;
    } catch (const Error& err) {
      EXPECT_EQ(err.kind(), ErrorKind::Expression) << text;
    }
  }
}

TEST(ExprRecordKey, JoinsFieldsAtTheirFullWidth) {
  const std::string rec = record("POLICE", "154.190", "RENO");
  RecordKey key("agency_nam+frequency", layout(), rec.size());
  // 25 + 10: the blanks of both fields count, so the width does not depend on what a record holds.
  EXPECT_EQ(key.width(), 35u);
  EXPECT_EQ(key.key_of(rec), pad("POLICE", 25) + pad("154.190", 10));
  RecordKey one("STATE", layout(), rec.size());
  EXPECT_EQ(one.width(), 2u);
  // A logical field cannot be a key, and the constructor says so before any record is read.
  EXPECT_THROW(RecordKey("print", layout(), rec.size()), Error);
}

// Fields joined by "+" are copied straight from the record; joined to a written text too,
// the same key is evaluated. Both give the same bytes, for a record cut short too.
TEST(ExprRecordKey, CopiedKeysAreTheEvaluatedOnes) {
  const std::string full = record("FIRE DEPT", "46.100", "Milford", "MA", "FIRE");
  // Cut to 40 bytes, the record keeps only "Milf" of city, which starts at 36; the last two have
  // the flag alone and nothing at all. The full record comes first and the same key objects serve
  // all four, so bytes left over from an earlier key would show.
  const std::string records[] = {full, full.substr(0, 40), full.substr(0, 1), ""};
  for (const char* text : {"agency_nam+frequency", " city + Agency_Nam+STATE ", "group+state+city", "state"}) {
    RecordKey copied(text, layout(), full.size());
    // Names are found whatever their case and the blanks around them.
    RecordKey evaluated(std::string(text) + "+''", layout(), full.size());  // a written text: evaluated
    ASSERT_EQ(copied.width(), evaluated.width()) << text;
    for (const std::string& rec : records) {
      const std::string want(evaluated.key_of(rec));
      EXPECT_EQ(copied.key_of(rec), want) << text << " over " << rec.size() << " bytes";
    }
  }
}

}  // namespace
}  // namespace kelv::rt::expr
