// The built program in a real terminal: the query builder from the search menu, its
// filter display, its refusals and its results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/program_fixture.hpp"

namespace kelv::test {
namespace {

struct QueryE2eTest : ProgramTest {
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    // Order 1 (agency): ALPHA, BRAVO, CITY FIRE DEPT, COUNTY SHERIFF, FIRE DEPT.
    // Order 2 (frequency as text): ALPHA, FIRE DEPT, COUNTY SHERIFF, CITY FIRE DEPT, BRAVO.
    make_table({{{"AGENCY_NAM", "COUNTY SHERIFF"}, {"CITY", "BOSTON"}, {"STATE", "MA"}, {"FREQUENCY", "154.430"}},
                {{"AGENCY_NAM", "CITY FIRE DEPT"}, {"CITY", "BOS"}, {"STATE", "NV"}, {"FREQUENCY", "155.100"}},
                {{"AGENCY_NAM", "FIRE DEPT"}, {"CITY", "MIAMI"}, {"STATE", "FL"}, {"FREQUENCY", "154.100"}},
                {{"AGENCY_NAM", "ALPHA"}, {"CITY", "NEW YORK"}, {"STATE", "NV"}, {"FREQUENCY", "1000.000"}},
                {{"AGENCY_NAM", "BRAVO"}, {"CITY", "BOSTONIA"}, {"STATE", "CA"}, {"FREQUENCY", "156.000"}}});
    start_to_main_screen();
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.shows("S E A R C H   M E N U")) << tmux.screen();
    tmux.keys("Down Down Down Down Down Down Down Enter");
    ASSERT_TRUE(tmux.shows("< Field List >")) << tmux.screen();
    ASSERT_NE(tmux.row(1).find("Q U E R Y"), std::string::npos) << tmux.screen();
  }
  static std::string downs(int row) {
    std::string keys;
    for (int i = 1; i < row; ++i) keys += "Down ";
    return keys + "Enter";
  }
  // Field and operator by their rows in the lists, then the value.
  void condition(int field, int op, const std::string& value) {
    ASSERT_TRUE(tmux.shows("< Field List >")) << tmux.screen();
    tmux.keys(downs(field));
    ASSERT_TRUE(tmux.shows("< Operators >")) << tmux.screen();
    tmux.keys(downs(op));
    ASSERT_TRUE(tmux.shows("Enter Value To Compare -> ")) << tmux.screen();
    tmux.text(value);
    tmux.keys("Enter");
  }
  void connector(int row) {
    ASSERT_TRUE(tmux.shows("   DONE    ")) << tmux.screen();
    tmux.keys(downs(row));
  }
  // The matches by Next, each shown in turn, then the end of them; back to a new query.
  void visits(const std::vector<std::string>& agencies) {
    for (std::size_t i = 0; i < agencies.size(); ++i) {
      if (i > 0) tmux.keys("N");
      ASSERT_TRUE(tmux.shows("Agency/Usage  :  " + agencies[i])) << tmux.screen();
    }
    tmux.keys("N");
    ASSERT_TRUE(tmux.shows("No Additional Matches Found")) << tmux.screen();
    EXPECT_NE(tmux.row(6).find(agencies.back()), std::string::npos) << tmux.screen();
    tmux.keys("Q");
    ASSERT_TRUE(tmux.shows("< Field List >")) << tmux.screen();
    EXPECT_TRUE(fresh_filter_display()) << tmux.screen();
  }
  // Rows 16 to 18 show no condition.
  bool fresh_filter_display() {
    for (int i = 0; i < 40; ++i) {
      bool any = false;
      for (int r = 16; r <= 18; ++r)
        for (const char* name : {"Agency Name", "Frequency", "City", "State"})
          any |= tmux.row(r).find(name) != std::string::npos;
      if (!any) return tmux.row(16).find("Current Filter -> ") != std::string::npos;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  enum { kAgency = 1, kFrequency = 2, kCity = 4, kState = 5 };
  enum { kEqual = 1, kNotEqual = 2, kLess = 3, kGreaterEqual = 6, kContains = 7 };
  enum { kAnd = 1, kOr = 2, kDone = 3 };
};

TEST_F(QueryE2eTest, FiltersFromOneToThreeConditionsAndTheirMatches) {
  condition(kCity, kEqual, "BOSTON");
  connector(kDone);
  visits({"COUNTY SHERIFF"});

  condition(kCity, kNotEqual, "BOS");
  connector(kDone);
  visits({"ALPHA", "FIRE DEPT"});

  condition(kAgency, kContains, "fire");
  connector(kDone);
  ASSERT_TRUE(tmux.shows("No Matches Found")) << tmux.screen();
  tmux.keys("Space");
  ASSERT_TRUE(tmux.shows("< Field List >")) << tmux.screen();

  condition(kAgency, kContains, "FIRE");
  connector(kDone);
  visits({"CITY FIRE DEPT", "FIRE DEPT"});

  // Two conditions on the frequency: frequency order.
  condition(kFrequency, kGreaterEqual, "154");
  connector(kAnd);
  condition(kFrequency, kLess, "156");
  connector(kDone);
  visits({"FIRE DEPT", "COUNTY SHERIFF", "CITY FIRE DEPT"});

  // The third value runs the filter at once; the display shows the padded value.
  condition(kCity, kEqual, "BOSTON");
  connector(kAnd);
  ASSERT_TRUE(tmux.shows("City == BOSTON               AND")) << tmux.screen();
  condition(kAgency, kContains, "FIRE");
  connector(kOr);
  ASSERT_TRUE(tmux.shows("Agency Name $ FIRE OR")) << tmux.screen();
  condition(kState, kLess, "M");
  visits({"BRAVO", "FIRE DEPT"});

  tmux.keys("Escape");
  ASSERT_TRUE(tmux.shows("Agency Name Search")) << tmux.screen();
  EXPECT_EQ(tmux.screen().find("Q U E R Y"), std::string::npos) << tmux.screen();
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.shows(kMainScreen)) << tmux.screen();
  quit();
}

TEST_F(QueryE2eTest, NextNextPreviousPreviousAndTheRefusedValues) {
  condition(kState, kNotEqual, "NV");
  connector(kDone);
  ASSERT_TRUE(tmux.shows("Agency/Usage  :  BRAVO")) << tmux.screen();
  for (const char* step : {"N COUNTY SHERIFF", "N FIRE DEPT", "P COUNTY SHERIFF", "P BRAVO"}) {
    const std::string s = step;
    tmux.keys(s.substr(0, 1));
    ASSERT_TRUE(tmux.shows("Agency/Usage  :  " + s.substr(2))) << step << tmux.screen();
  }
  tmux.keys("P");
  ASSERT_TRUE(tmux.shows("No Additional Matches Found")) << tmux.screen();
  EXPECT_NE(tmux.row(6).find("BRAVO"), std::string::npos) << tmux.screen();
  tmux.keys("Q");

  // A value with AND, OR and operators in it is queried as typed.
  condition(kCity, kEqual, "NEW YORK");
  connector(kOr);
  condition(kCity, kContains, "A=B<C>$ OR");
  connector(kDone);
  visits({"ALPHA"});

  // A value with both quotes is refused with a message, and empties the filter, the first
  // condition's too.
  condition(kCity, kLess, "M");
  connector(kAnd);
  ASSERT_TRUE(tmux.shows("City < M AND")) << tmux.screen();
  condition(kCity, kEqual, "O'HARE \"X\"");
  EXPECT_TRUE(tmux.shows("A Value Cannot Hold Both ' And \"")) << tmux.screen();
  tmux.keys("Space");
  EXPECT_TRUE(fresh_filter_display()) << tmux.screen();
  EXPECT_EQ(tmux.row(19).find("Enter Value"), std::string::npos) << tmux.screen();

  // Esc in the operator list, then in the connector list.
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.shows("< Operators >")) << tmux.screen();
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.shows("Agency Name Search")) << tmux.screen();
  tmux.keys("Home Down Down Down Down Down Down Down Enter");
  condition(kCity, kLess, "M");
  ASSERT_TRUE(tmux.shows("   DONE    ")) << tmux.screen();
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.shows("Agency Name Search")) << tmux.screen();
  EXPECT_EQ(tmux.screen().find("City < M"), std::string::npos) << tmux.screen();
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.shows(kMainScreen)) << tmux.screen();
  quit();
}

}  // namespace
}  // namespace kelv::test
