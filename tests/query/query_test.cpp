// The query builder: the filter text each choice writes, the order its matches are
// visited in, the refused and empty values, and leaving from each list.
#include "print/print.hpp"
#include "query_fixture.hpp"

namespace kelv::test {
namespace {

// One query to type and what it must give: `conditions` become keys through keys_of, `filt` is the
// exact filter text, and `visited` holds the agencies in the order the display reaches them.
// `name` goes into the trace, so a failure inside the loop tells which case it was.
struct FilterCase {
  const char* name;
  std::vector<Condition> conditions;
  std::string filt;
  std::vector<std::string> visited;  // by Next until no further match
};

// Each case types a whole query ahead: the conditions, F9 to note the filter while the results
// wait, N past the last match, Q back to a fresh query, F9 again and Esc. The two notes bracket
// the results, so one run shows both the filter in use and that it was dropped.
TEST_F(QueryTest, WritesTheFilterAndVisitsItsMatchesInTheOrderItChose) {
  // The expected agencies follow from the fixture's five records. Frequencies compare as text, so
  // ALPHA's 1000.000 is below '154' and drops out of every >= '154' case. In the three-condition
  // case no agency is both COUNTY SHERIFF and holds FIRE, so the .AND. part finds none and the
  // matches come from state <> 'NV': CA, MA and FL.
  const std::vector<FilterCase> cases = {
      {"EQUAL TO keeps the value at its full width",
       {{kCity, kEqual, "BOSTON", kDone}},
       "city == 'BOSTON              '",
       {"COUNTY SHERIFF"}},
      {"NOT EQUAL TO compares the value's length only",
       {{kCity, kNotEqual, "  BOS ", kDone}},
       "city <> 'BOS'",
       {"ALPHA", "FIRE DEPT"}},
      {"CONTAINS STRING is case-sensitive",
       {{kAgency, kContains, "FIRE", kDone}},
       "('FIRE' $ agency_nam)",
       {"CITY FIRE DEPT", "FIRE DEPT"}},
      {"DONE after one condition keeps the caller's order",
       {{kFrequency, kGreaterEqual, "154", kDone}},
       "frequency >= '154'",
       {"BRAVO", "CITY FIRE DEPT", "COUNTY SHERIFF", "FIRE DEPT"}},
      {"two conditions on the frequency visit in frequency order",
       {{kFrequency, kGreaterEqual, "154", kAnd}, {kFrequency, kLess, "156", kDone}},
       "frequency >= '154'.AND.frequency < '156'",
       {"FIRE DEPT", "COUNTY SHERIFF", "CITY FIRE DEPT"}},
      {"two conditions on different fields visit in agency order",
       {{kFrequency, kGreaterEqual, "154", kAnd}, {kCity, kLess, "M", kDone}},
       "frequency >= '154'.AND.city < 'M'",
       {"BRAVO", "CITY FIRE DEPT", "COUNTY SHERIFF"}},
      {"two conditions on the state visit in agency order",
       {{kState, kEqual, "NV", kOr}, {kState, kEqual, "FL", kDone}},
       "state == 'NV'.OR.state == 'FL'",
       {"ALPHA", "CITY FIRE DEPT", "FIRE DEPT"}},
      {"the third condition runs at once, .AND. before .OR.",
       {{kAgency, kEqual, "COUNTY SHERIFF", kAnd}, {kAgency, kContains, "FIRE", kOr}, {kState, kNotEqual, "NV", kNone}},
       "agency_nam == 'COUNTY SHERIFF           '.AND.('FIRE' $ agency_nam).OR.state <> 'NV'",
       {"BRAVO", "COUNTY SHERIFF", "FIRE DEPT"}},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The notes, screens and tones pile up over the whole test, so they are emptied before each
    // case; otherwise filts[0] would still be the first case's filter.
    filts.clear();
    waited_on.clear();
    app.sound.forget();
    std::vector<int> keys = keys_of(c.conditions);
    keys.push_back(kNoteFilt);
    // There are five records, so five N run past the last match whatever the filter lets through.
    // With four matches, three N reach the last one and two more find nothing further.
    keys.insert(keys.end(), 5, 'N');
    keys.insert(keys.end(), {'Q', kNoteFilt, kEsc});
    query(keys);
    // Stops here unless both F9 notes arrived, because filts[0] and filts[1] are read below.
    ASSERT_EQ(filts.size(), 2u);
    EXPECT_EQ(filts[0], c.filt);
    EXPECT_EQ(agencies_shown(), c.visited);
    EXPECT_EQ(filts[1], "") << "a fresh query after the results";
    // The high tone belongs to a query filled up by its third condition; one or two conditions
    // closed with DONE give none.
    EXPECT_EQ(high_tones(), c.conditions.size() == 3 ? 1 : 0);
    EXPECT_EQ(app.g.filt, "");
    // Order 1 must be back after every case, also after the one that visited its matches in order
    // 2.
    EXPECT_EQ(area().controlling(), 1u);
  }
}

// Looks at the display while the third value is being asked for, when the filter is spread over
// three rows and the last row still lacks its value.
TEST_F(QueryTest, TheFilterDisplayGrowsOnRowsSixteenToEighteen) {
  // The first two conditions match no record together: BOSTON is COUNTY SHERIFF's city, and that
  // name holds no FIRE. The matches therefore rest on state < 'M', which CA and FL meet and MA and
  // NV do not.
  std::vector<int> keys = keys_of({{kCity, kEqual, "BOSTON", kAnd}, {kAgency, kContains, "FIRE", kOr}});
  pick(keys, kState);
  pick(keys, kLess);
  keys.insert(keys.end(), {'M', kEnter, 'N', 'N', 'Q', kEsc});
  query(keys);
  const std::vector<std::string>* third = nullptr;
  // The same prompt also appears for the first and second values, so the loop keeps the last
  // screen that has it, which is the third's. The pointer looks into waited_on and holds as long
  // as that list is left alone.
  for (const auto& rows : waited_on)
    if (rows[20].substr(4, 26) == "Enter Value To Compare -> ") third = &rows;
  ASSERT_NE(third, nullptr);
  const std::vector<std::string>& rows = *third;
  EXPECT_EQ(rows[16].substr(4, 18), "Current Filter -> ");
  // The value stands at the city's full 20 characters here too: 8 for "City == ", 20 for the value
  // and 5 for " AND " make the 33 compared.
  EXPECT_EQ(rows[16].substr(23, 33), "City == BOSTON               AND ");
  EXPECT_EQ(rows[17].substr(23, 23), "Agency Name $ FIRE OR  ");
  EXPECT_EQ(rows[18].substr(23, 9), "State <  ");
  EXPECT_EQ(agencies_shown(), (std::vector<std::string>{"BRAVO", "FIRE DEPT"}));
}

// Quotes, operators and AND or OR inside a value are plain text in its quotes.
TEST_F(QueryTest, AValueIsQueriedAsTypedWhateverItHolds) {
  // Records are numbered in the order the fixture lists them: 3 is FIRE DEPT, 2 is CITY FIRE DEPT
  // and 5 is BRAVO. Each gets a value that would break a filter split at quotes, operators or
  // connectors.
  area().go_to(3);
  area().replace(std::size_t(area().field_index("city")), "O'HARE");
  area().go_to(2);
  area().replace(std::size_t(area().field_index("city")), "A=B<C>$D .AND. E");
  area().go_to(5);
  area().replace(std::size_t(area().field_index("state")), "OR");
  // In the last case no agency reaches 'HIGHLAND', so the match has to come from the city:
  // "A=B<C>$D .AND. E" is below 'A=C' because B comes before C at the third character.
  const std::vector<FilterCase> cases = {
      {"OR inside a word", {{kCity, kEqual, "NEW YORK", kDone}}, "city == 'NEW YORK            '", {"ALPHA"}},
      {"the state OR", {{kState, kEqual, "OR", kDone}}, "state == 'OR'", {"BRAVO"}},
      {"a single quote goes in double quotes", {{kCity, kContains, "O'HA", kDone}}, "(\"O'HA\" $ city)", {"FIRE DEPT"}},
      {"operators and a connector", {{kCity, kContains, "<C>$D .AND.", kDone}}, "('<C>$D .AND.' $ city)",
       {"CITY FIRE DEPT"}},
      {"AND inside a word, then OR",
       {{kAgency, kGreaterEqual, "HIGHLAND", kOr}, {kCity, kLess, "A=C", kDone}},
       "agency_nam >= 'HIGHLAND'.OR.city < 'A=C'",
       {"CITY FIRE DEPT"}},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    filts.clear();
    waited_on.clear();
    app.sound.forget();
    std::vector<int> keys = keys_of(c.conditions);
    keys.push_back(kNoteFilt);
    keys.insert(keys.end(), 5, 'N');
    // No second F9 here: the fresh query after the results is left straight away, and only the
    // first note is compared.
    keys.insert(keys.end(), {'Q', kEsc});
    query(keys);
    ASSERT_FALSE(filts.empty());
    EXPECT_EQ(filts[0], c.filt);
    EXPECT_EQ(agencies_shown(), c.visited);
  }
}

// Only a value holding both quotes cannot be written: it is refused, and the message says why.
TEST_F(QueryTest, AValueWithBothQuotesStartsAfreshWithALowToneAndAMessage) {
  const std::string value = "O'HARE \"X\"";
  // Ending on AND leaves the field list open for a second condition, so the refusal has an
  // accepted condition to throw away.
  std::vector<int> keys = keys_of({{kCity, kLess, "M", kAnd}});
  pick(keys, kAgency);
  pick(keys, kEqual);
  keys.insert(keys.end(), value.begin(), value.end());
  keys.insert(keys.end(), {kEnter, ' ', kNoteFilt, kEsc});  // a key takes the message away
  query(keys);
  EXPECT_EQ(low_tones(), 1);
  EXPECT_TRUE(was_shown(10, "A Value Cannot Hold Both ' And \""));
  // The single note is taken after the refusal and is empty, so the first condition went with the
  // refused one.
  EXPECT_EQ(filts, std::vector<std::string>{""});
  // The last screen waited on is the fresh query's, where row 16 has the label and blanks: 3 + 18
  // + 57 = 78 columns.
  const std::vector<std::string>& after = waited_on.back();
  EXPECT_EQ(after[16].substr(1, 78), std::string(3, ' ') + "Current Filter -> " + std::string(57, ' '));
  EXPECT_EQ(after[17].substr(1, 78), std::string(78, ' ')) << "nothing of the old filter stays";
  EXPECT_FALSE(ever_shown("Searching Through"));
}

TEST_F(QueryTest, AnEmptyValueStartsAfreshSilentlyInOrderOne) {
  // Two frequency conditions make order 2; the empty third value goes back to order 1.
  std::vector<int> keys = keys_of({{kFrequency, kGreaterEqual, "154", kAnd}, {kFrequency, kLess, "156", kOr}});
  // Noted at the third condition's field list: the text already ends in its connector, .OR., and
  // order 2 is in force.
  keys.push_back(kNoteFilt);
  pick(keys, kFrequency);
  pick(keys, kNotEqual);
  // A typed space leaves the value blank, which counts as empty. The F9 after it sees the filter
  // gone and order 1 back.
  keys.insert(keys.end(), {' ', kEnter, kNoteFilt, kEsc});
  query(keys);
  EXPECT_EQ(filts, (std::vector<std::string>{"frequency >= '154'.AND.frequency < '156'.OR.", ""}));
  EXPECT_EQ(orders, (std::vector<std::size_t>{2, 1}));
  EXPECT_EQ(app.sound.tones().size(), 0u);
  EXPECT_FALSE(ever_shown("Searching Through"));
}

// Every way types up to one list and stops there; the Esc added in the loop is then the key that
// list receives.
TEST_F(QueryTest, EscInEachListLeavesTheQueryAndDiscardsItsConditions) {
  std::vector<int> at_operators;
  pick(at_operators, kCity);
  struct Way {
    const char* name;
    std::vector<int> keys;
  };
  // The connector ways end in kNone, which makes keys_of add no choice after the value, so the
  // connector list is still open when Esc comes.
  const std::vector<Way> ways = {
      {"the field list", {}},
      {"the operator list", at_operators},
      {"the connector list after one condition", keys_of({{kCity, kLess, "M", kNone}})},
      {"the connector list after two", keys_of({{kFrequency, kGreaterEqual, "154", kAnd}, {kFrequency, kLess, "156", kNone}})},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    waited_on.clear();
    std::vector<int> keys = way.keys;
    keys.push_back(kEsc);
    query(keys);
    EXPECT_EQ(app.g.filt, "");
    EXPECT_EQ(area().controlling(), 1u);
    EXPECT_EQ(app.screen.row_text(1).substr(1, 78), std::string(78, ' ')) << "the title row cleared";
    EXPECT_TRUE(was_shown(1, "Q U E R Y"));
    EXPECT_FALSE(ever_shown("Searching Through"));
    EXPECT_EQ(app.screen.set_color(app.g.menucolor), app.g.menucolor) << "MENUCOLOR in force";
  }
}

// With a function handed in as `finished`, the query ends after its one filter. That is why
// neither key list closes with Esc, unlike the search menu's queries.
TEST_F(QueryTest, FromThePrintMenuOneFilterRunsWithoutTheResultsDisplay) {
  app.g.prnquery = true;
  // No record counted: the low tone and "No Matches Found", then the query ends.
  std::vector<int> keys = keys_of({{kCity, kEqual, "SALEM", kDone}});
  keys.push_back(' ');
  query(keys, "P R I N T   Q U E R Y", print::list_query_matches);
  EXPECT_TRUE(was_shown(1, "P R I N T   Q U E R Y"));
  EXPECT_TRUE(was_shown(10, "No Matches Found"));
  EXPECT_EQ(low_tones(), 1);
  EXPECT_FALSE(ever_shown("Agency/Usage"));
  EXPECT_EQ(app.g.filt, "");

  // A record counted: the list is asked for at once, and no tone.
  app.sound.forget();
  // BOSTON at full width matches COUNTY SHERIFF alone, not BOSTONIA, so one record is enough for
  // the list to be offered.
  keys = keys_of({{kCity, kEqual, "BOSTON", kDone}});
  keys.insert(keys.end(), {'C', kEnter, 'Q', kEnter});
  query(keys, "P R I N T   Q U E R Y", print::list_query_matches);
  EXPECT_EQ(low_tones(), 0);
  EXPECT_TRUE(ever_shown("Press (C) For A Condensed List or (E) For An Expanded List :"));
  EXPECT_FALSE(ever_shown("Agency/Usage"));
  EXPECT_EQ(app.g.filt, "");
}

}  // namespace
}  // namespace kelv::test
