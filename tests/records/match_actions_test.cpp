// The match display's record actions: Delete and Recall, List, Edit, Comment refusal.
#include "records_fixture.hpp"

namespace kelv::test {
namespace {

using rt::key::kEnter;
using rt::key::kEsc;

class MatchActionsTest : public RecordsTest {
 protected:
  void SetUp() override {
    open_table({{{"agency_nam", "A1"}, {"frequency", "154.190"}, {"group", "FIRE"}},
                {{"agency_nam", "A2"}, {"frequency", "154.200"}, {"group", "FIRE"}, {"version", "3.30"}}});
  }
  // Searches the agency text and then types keys in the match display.
  void on_match(const std::string& agency, const std::vector<int>& keys) {
    answer(agency);
    t.terminal.type(keys);
    records::SEARCH(app, "agency_nam");
  }
  static std::vector<int> keys(const std::string& text) { return {text.begin(), text.end()}; }
};

TEST_F(MatchActionsTest, DeleteAsksAndOnlyYDeletes) {
  struct Case {
    const char* keys;
    bool deleted;
  };
  for (const Case& c : {Case{"Dn\rQ", false}, Case{"D \rQ", false}, Case{"D\rQ", false}, Case{"Dy\rQ", true}}) {
    SCOPED_TRACE(c.keys);
    waited_on.clear();
    area().go_to(1);
    area().recall();
    on_match("A1", keys(c.keys));
    EXPECT_TRUE(was_shown(20, "Are You Sure (Y/N) ?  "));
    EXPECT_EQ(area().deleted(), c.deleted);
    EXPECT_EQ(row_shows(4, "DELETED"), c.deleted);
    EXPECT_EQ(row_shows(18, "Recall"), c.deleted) << "the bar offers Recall for a deleted record";
    EXPECT_TRUE(app.screen.row_text(20).find_first_not_of(' ', 2) > 78) << "the message line is cleared";
  }
}

TEST_F(MatchActionsTest, RecallDefaultsToYesAndEscapeFollowsTheSwitch) {
  struct Case {
    std::vector<int> keys;
    bool escape;
    bool deleted;
  };
  const std::vector<Case> cases = {
      {{'R', kEnter, 'Q'}, true, false},
      {{'R', kEsc, 'Q'}, true, false},           // Esc leaves the default Y standing
      {{'R', kEsc, 'n', kEnter, 'Q'}, false, true},  // Esc ignored: the N typed after it counts
  };
  for (const Case& c : cases) {
    area().go_to(1);
    area().delete_record();
    app.modes.escape = c.escape;
    on_match("A1", c.keys);
    EXPECT_TRUE(was_shown(20, "Recall This Record (Y/N) ? "));
    EXPECT_EQ(area().deleted(), c.deleted);
  }
}

TEST_F(MatchActionsTest, ListTogglesThePrintMark) {
  on_match("A1", keys("LLQ"));
  EXPECT_EQ(field("print"), "F") << "twice: as it was";
  EXPECT_TRUE(was_shown(5, "PRINT")) << "after the first";
  EXPECT_FALSE(row_shows(5, "PRINT"));
  on_match("A1", keys("LQ"));
  EXPECT_EQ(field("print"), "T");
}

TEST_F(MatchActionsTest, CommentOnAnOldRecordIsRefused) {
  on_match("A2", {'C', kEnter, 'Q'});
  EXPECT_TRUE(ever_shown("Only v3.5x Comments May Be Read"));
  EXPECT_EQ(low_tones(), 1);
  EXPECT_TRUE(row_shows(6, "A2")) << "the screen as it was";
}

TEST_F(MatchActionsTest, EditStoresWithF10AndEscLeavesTheRecord) {
  constexpr int kF10 = rt::key::function_key(10);
  // Esc after typing: unchanged.
  on_match("A1", {'E', 'X', 'Y', kEsc, 'Q'});
  EXPECT_EQ(field("agency_nam"), "A1");
  EXPECT_TRUE(ever_shown(" F10 To Save, ESC To Abort "));
  EXPECT_FALSE(app.modes.escape) << "the record screen leaves the escape switch off";

  // F10 without leaving the field stores what was typed; the record then no longer
  // matches, so a second Edit does nothing (Q would otherwise be typed into the screen).
  std::vector<int> typed = {'E'};
  for (char c : std::string("NEWNAME")) typed.push_back(c);
  typed.insert(typed.end(), {kF10, 'E', 'Q'});
  on_match("A1", typed);
  EXPECT_EQ(field("agency_nam"), "NEWNAME");
  EXPECT_EQ(field("group"), "FIRE");
  EXPECT_EQ(field("version"), "3.50");
  EXPECT_EQ(field("print"), "F");
  EXPECT_TRUE(row_shows(6, "NEWNAME")) << "drawn again after the edit";
  EXPECT_FALSE(app.g.saved) << "set by F10, cleared when the screen closed";
  EXPECT_FALSE(app.screen.cursor_visible());
  EXPECT_FALSE(app.keyboard.is_bound(kF10));
}

}  // namespace
}  // namespace kelv::test
