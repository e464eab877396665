// The query results: stepping through the matches and back through the history, the
// record actions on a match, and a query list's step to its next record.
#include "query_fixture.hpp"

namespace kelv::test {
namespace {

class EditQueryTest : public QueryTest {
 protected:
  // The results of `filt` from its first match in order 1, with `keys` typed ahead.
  void results(const std::string& filt, const std::vector<int>& keys) {
    app.g.filt = filt;
    ASSERT_TRUE(area().locate(filt, &app.vars));
    t.terminal.type(keys);
    query::EDIT_QUERY(app);
  }
  void results(const std::string& filt, const std::string& keys) {
    results(filt, std::vector<int>(keys.begin(), keys.end()));
  }
  int no_more_shown() const {
    int n = 0;
    for (const auto& rows : waited_on) n += rows[20].find("No Additional Matches Found") != std::string::npos;
    return n;
  }
};

TEST_F(EditQueryTest, NextContinuesTheSearchAndPreviousRetracesTheHistory) {
  // Matches in order 1: BRAVO, COUNTY SHERIFF, FIRE DEPT.
  results("state <> 'NV'", "NNPPPQ");
  EXPECT_EQ(agencies_shown(), (std::vector<std::string>{"BRAVO", "COUNTY SHERIFF", "FIRE DEPT", "COUNTY SHERIFF", "BRAVO"}));
  EXPECT_EQ(low_tones(), 1) << "the Previous before the first";
  EXPECT_EQ(field("agency_nam"), "BRAVO");
  waited_on.clear();
  // Next after Previous finds the following match again; Enter repeats the last action.
  results("state <> 'NV'", "NNP\rN\r\rQ");
  EXPECT_EQ(agencies_shown(), (std::vector<std::string>{"BRAVO", "COUNTY SHERIFF", "FIRE DEPT", "COUNTY SHERIFF", "BRAVO",
                                                        "COUNTY SHERIFF", "FIRE DEPT"}));
  EXPECT_EQ(no_more_shown(), 1) << "the second Enter on Next ran past the last match";
  EXPECT_EQ(field("agency_nam"), "FIRE DEPT") << "the record shown stays current";
}

TEST_F(EditQueryTest, ASingleMatchStaysForNextAndPrevious) {
  results("city == 'BOSTON              '", "NPQ");
  EXPECT_EQ(agencies_shown(), std::vector<std::string>{"COUNTY SHERIFF"});
  EXPECT_EQ(low_tones(), 2);
  EXPECT_EQ(no_more_shown(), 2);
  EXPECT_FALSE(area().eof());
}

TEST_F(EditQueryTest, EditActsOnlyWhileTheRecordStillSatisfiesTheFilter) {
  results("state <> 'NV'", std::vector<int>{'E', kEsc, 'Q'});
  EXPECT_TRUE(ever_shown("F10 To Save, ESC To Abort"));
  waited_on.clear();
  // F8 changes the record shown as an earlier edit would have.
  constexpr int kF8 = rt::key::function_key(8);
  app.keyboard.bind(kF8, [this](const rt::HotKeyCall&) { area().replace(std::size_t(area().field_index("state")), "NV"); });
  results("state <> 'NV'", std::vector<int>{kF8, 'E', 'N', 'Q'});
  EXPECT_FALSE(ever_shown("F10 To Save, ESC To Abort"));
  EXPECT_EQ(agencies_shown(), (std::vector<std::string>{"BRAVO", "COUNTY SHERIFF"})) << "Next continues from it";
}

TEST_F(EditQueryTest, NextFindsARecordChangedIntoAMatchAfterTheSearchBegan) {
  constexpr int kF8 = rt::key::function_key(8);
  app.keyboard.bind(kF8, [this](const rt::HotKeyCall&) {
    const rt::RecNo shown = area().recno();
    area().go_to(2);  // CITY FIRE DEPT, between BRAVO and COUNTY SHERIFF in order 1
    area().replace(std::size_t(area().field_index("state")), "MA");
    area().go_to(shown);
  });
  results("state <> 'NV'", std::vector<int>{kF8, 'N', 'N', 'Q'});
  EXPECT_EQ(agencies_shown(), (std::vector<std::string>{"BRAVO", "CITY FIRE DEPT", "COUNTY SHERIFF"}));
}

TEST_F(EditQueryTest, ADeletedMatchStaysAmongTheMatchesAndListTwiceChangesNothing) {
  results("state <> 'NV'", std::vector<int>{'D', 'y', kEnter, 'N', 'P', 'R', kEnter, 'L', 'L', 'Q'});
  bool deleted_on_return = false;
  for (const auto& rows : waited_on)
    deleted_on_return |= rows[6].find("BRAVO") != std::string::npos && rows[4].substr(2, 7) == "DELETED" &&
                         rows[18].find("Recall") != std::string::npos;
  EXPECT_TRUE(deleted_on_return) << "Previous went back to the deleted match";
  EXPECT_FALSE(area().deleted()) << "recalled";
  EXPECT_TRUE(ever_shown("PRINT"));
  EXPECT_FALSE(area().logical(std::size_t(area().field_index("print"))));
}

TEST_F(EditQueryTest, QueryprnStopsOnTheNextSatisfyingRecordOrAtTheEnd) {
  app.g.filt = "state == 'FL'.OR.state == 'CA'";
  area().go_top();
  query::QUERYPRN(app);
  EXPECT_EQ(field("agency_nam"), "BRAVO");
  query::QUERYPRN(app);
  EXPECT_EQ(field("agency_nam"), "BRAVO") << "the current record counts";
  area().skip(1);
  query::QUERYPRN(app);
  EXPECT_EQ(field("agency_nam"), "FIRE DEPT");
  area().skip(1);
  query::QUERYPRN(app);
  EXPECT_TRUE(area().eof());
}

}  // namespace
}  // namespace kelv::test
