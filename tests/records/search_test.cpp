// The keyed searches, the group rules and stepping through the matches.
#include "app/program.hpp"
#include "records_fixture.hpp"

namespace kelv::test {
namespace {

using rt::key::kDown;
using rt::key::kEnter;
using rt::key::kEsc;

// Queues an answer and the display's keys before each call, because SEARCH and SRCHMENU run to
// their end inside the test, then reads back the agencies shown, the refusal tones and the record
// left current. SetUp writes a new table for each test. agencies_shown drops consecutive repeats,
// so a refused step shows up in the tone count and not as a second entry.
class SearchTest : public RecordsTest {
 protected:
  void SetUp() override {
    // Both 154.190 records share a key but not a group, and "15" sorts ahead of the other
    // frequencies. By frequency the agencies run Z9, B1, A1, A2, POLICE DEPT, C1; A1 precedes A2
    // as the earlier record.
    open_table({{{"agency_nam", "A1"}, {"frequency", "154.190"}, {"group", "FIRE"}, {"callsign", "KA1XYZ"}},
                {{"agency_nam", "B1"}, {"frequency", "150.500"}, {"group", "POLICE"}},
                {{"agency_nam", "A2"}, {"frequency", "154.190"}, {"group", "POLICE"}},
                {{"agency_nam", "C1"}, {"frequency", "160.000"}, {"group", "FIRE"}},
                {{"agency_nam", "Z9"}, {"frequency", "15"}, {"group", "FIRE"}},
                {{"agency_nam", "POLICE DEPT"}, {"frequency", "155.000"}, {"group", "POLICE"}}});
  }
};

TEST_F(SearchTest, StepsThroughTheMatchesInIndexOrderAndStopsAtBothEnds) {
  answer(" 15 ");
  // Four N reach POLICE DEPT and the fifth is refused, since 160.000 does not begin with 15. Four
  // P return to Z9 and the fifth has no record before it.
  t.terminal.type("NNNNNPPPPPQ");
  records::SEARCH(app, "frequency");
  EXPECT_EQ(agencies_shown(), (std::vector<std::string>{"Z9", "B1", "A1", "A2", "POLICE DEPT", "A2", "A1", "B1", "Z9"}));
  EXPECT_TRUE(was_shown(20, "No Additional Matches Found"));
  EXPECT_EQ(low_tones(), 2) << "past the last match, and before the first record";
  EXPECT_EQ(field("agency_nam"), "Z9") << "Quit leaves the record last shown current";
  EXPECT_EQ(app.g.helpword, "KELV");
}

// Frequencies compare as text: the beginning 154 takes in 1540.000 too.
TEST_F(SearchTest, AFrequencyIsFoundByItsBeginningAsText) {
  area().append_blank();
  area().replace(std::size_t(area().field_index("agency_nam")), "LONG WAVE");
  // The full stop sorts before the digit 0, so 1540.000 follows both 154.190 records and precedes
  // 155.000.
  area().replace(std::size_t(area().field_index("frequency")), "1540.000");
  answer("154");
  t.terminal.type("NNQ");
  records::SEARCH(app, "frequency");
  EXPECT_EQ(agencies_shown(), (std::vector<std::string>{"A1", "A2", "LONG WAVE"}));
}

// "15" begins five keys, but its script never presses N, so Z9 stays the only agency shown. For
// "160" both steps are refused: nothing follows C1, and 155.000 before it does not match.
TEST_F(SearchTest, ASingleMatchGivesNoNextAndNoPrevious) {
  struct Case {
    const char* text;
    const char* keys;
    const char* only;
    int tones;
  };
  // The last record of the frequency index, and the first (Previous meets its start).
  for (const Case& c : {Case{"160", "NPQ", "C1", 2}, Case{"15", "PQ", "Z9", 1}}) {
    SCOPED_TRACE(c.text);
    // Screens and tones add up over the whole test; without these two resets the second case would
    // also count C1 and its two tones.
    waited_on.clear();
    app.sound.forget();
    answer(c.text);
    t.terminal.type(c.keys);
    records::SEARCH(app, "frequency");
    EXPECT_EQ(low_tones(), c.tones);
    EXPECT_EQ(agencies_shown(), std::vector<std::string>{c.only});
    EXPECT_EQ(field("agency_nam"), c.only);
    EXPECT_TRUE(was_shown(20, "No Additional Matches Found"));
  }
}

TEST_F(SearchTest, TheTextIsTrimmedButNotCaseConverted) {
  answer(" KA1 ");
  t.terminal.type("Q");
  records::SEARCH(app, "callsign");
  EXPECT_EQ(agencies_shown(), std::vector<std::string>{"A1"});

  // No Q is queued here, as no match display opens to take it. The search before it ended without
  // a refusal, so the single tone below belongs to this one.
  answer("police");
  records::SEARCH(app, "agency_nam");
  EXPECT_TRUE(ever_shown("Record Not Found"));
  EXPECT_EQ(low_tones(), 1);

  waited_on.clear();
  answer("POLICE");
  t.terminal.type("Q");
  records::SEARCH(app, "agency_nam");
  EXPECT_EQ(agencies_shown(), std::vector<std::string>{"POLICE DEPT"});
}

// A work area's seek for an empty text succeeds on the first record of the order, so blanks must
// not be taken for a search that matches everything. No keys left shows that the answer itself was
// read.
TEST_F(SearchTest, AnEmptyTextSearchesNothing) {
  answer("   ");
  records::SEARCH(app, "city");
  EXPECT_EQ(low_tones(), 0);
  EXPECT_FALSE(ever_shown("Not Found"));
  EXPECT_EQ(t.terminal.keys_left(), 0u);
}

TEST_F(SearchTest, TheOpenGroupDecidesWhatIsFoundAndWhereNextStops) {
  app.g.group_open = "FIRE";
  answer("150");
  records::SEARCH(app, "frequency");
  EXPECT_TRUE(ever_shown("Record Not Found")) << "its only match is in another group";

  waited_on.clear();
  answer("154");
  // A1 is in FIRE, while A2, next with the same frequency, is in POLICE, so N is refused although
  // the key still matches.
  t.terminal.type("NQ");
  records::SEARCH(app, "frequency");
  EXPECT_EQ(agencies_shown(), std::vector<std::string>{"A1"}) << "A2 of POLICE ends the walk";
  EXPECT_TRUE(was_shown(20, "No Additional Matches Found"));

  app.g.group_open = "";
  waited_on.clear();
  answer("150");
  t.terminal.type("Q");
  records::SEARCH(app, "frequency");
  EXPECT_EQ(agencies_shown(), std::vector<std::string>{"B1"}) << "no group open: every record belongs";
}

TEST_F(SearchTest, TheGroupSearchIgnoresTheOpenGroupAndPutsItBack) {
  app.g.group_open = "FIRE";
  // Four steps down from the first entry choose the fifth, the group search.
  t.terminal.type({kDown, kDown, kDown, kDown, kEnter});
  answer("POLICE");
  t.terminal.type("NNNQ");
  t.terminal.type({kEsc});
  app::SRCHMENU(app);
  // B1 is the earlier record, yet A2 comes first: within a group the matches follow the agency
  // name. The third N is refused.
  EXPECT_EQ(agencies_shown(), (std::vector<std::string>{"A2", "B1", "POLICE DEPT"}));
  EXPECT_EQ(app.g.group_open, "FIRE");
  EXPECT_EQ(app.g.old_group, "FIRE");

  waited_on.clear();
  t.terminal.type({kDown, kDown, kDown, kDown, kEnter});
  answer("RESCUE");
  t.terminal.type({kEsc}, 4000);  // after the notice has gone
  app::SRCHMENU(app);
  EXPECT_TRUE(ever_shown("Group Not Found"));
}

TEST_F(SearchTest, TheMenuPutsOrderOneBackAndItsTitleOnRowOne) {
  t.terminal.type({kDown, kEnter});  // Frequency Search
  answer("160");
  t.terminal.type("Q");
  t.terminal.type({kEsc});
  app::SRCHMENU(app);
  EXPECT_TRUE(was_shown(1, "S E A R C H   M E N U"));
  EXPECT_TRUE(ever_shown("Enter The Frequency To Find : "));
  // The frequency search walks another order, so the menu has to select order 1 again afterwards.
  EXPECT_EQ(area().controlling(), 1u);
  EXPECT_EQ(app.g.helpword, "SEARCH");
  EXPECT_EQ(app.menu_state.screen, "kelvscrn");
  // The rectangle must be the one open_table saved, rows 3 to 21 over the full width, or the two
  // images could not be equal.
  EXPECT_EQ(app.screen.save(3, 0, 21, 79), app.menu_state.fill_scrn) << "work area repainted";
}

TEST_F(SearchTest, BuildAQueryRunsTheQueryBuilderAndComesBack) {
  for (int i = 1; i < 8; ++i) t.terminal.type({kDown});
  // Enter opens the eighth entry, the first Esc leaves the query builder and the second leaves the
  // menu.
  t.terminal.type({kEnter, kEsc, kEsc});
  app::SRCHMENU(app);
  EXPECT_TRUE(was_shown(1, "Q U E R Y"));
  EXPECT_TRUE(was_shown(4, "< Field List >"));
  EXPECT_NE(waited_on.back()[1].find("S E A R C H   M E N U"), std::string::npos) << "its own title again";
  EXPECT_EQ(low_tones(), 0);
}

TEST_F(SearchTest, TheFilterSeesFieldSrchWhileTheSearchRuns) {
  // A filter naming FIELD_SRCH reads the private variable of the running search.
  area().set_filter_text("agency_nam=field_srch", &app.vars);
  // The comparison accepts a field that begins with the variable's text, so "A" lets A1 and A2
  // through and the second N is refused.
  answer("A");
  t.terminal.type("NNQ");
  records::SEARCH(app, "agency_nam");
  EXPECT_EQ(agencies_shown(), (std::vector<std::string>{"A1", "A2"}));
  // The filter names a variable that belongs to the finished search, so it does not stay on the
  // area.
  area().clear_filter();
}

}  // namespace
}  // namespace kelv::test
