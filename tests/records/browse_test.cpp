// View All Records and the code search's browse: the grid, its marks and its keys.
#include "data/room_limited_fs.hpp"
#include "app/program.hpp"
#include "records_fixture.hpp"

namespace kelv::test {
namespace {

using namespace rt::key;
constexpr int kF10 = function_key(10);

// Holds the file system in a base class of its own, so that it exists before RecordsTest is built
// on it and outlives it.
struct LimitedRoom {
  RoomLimitedFs fs;
};

// LimitedRoom has to stay first in the list of bases: C++ builds bases in that order, and the
// constructor hands `fs` on to RecordsTest.
class BrowseTest : protected LimitedRoom, public RecordsTest {
 protected:
  BrowseTest() : RecordsTest(fs) {}
  void SetUp() override {
    open_table({{{"agency_nam", "ALPHA"}, {"frequency", "154.190"}, {"group", "FIRE"}},
                {{"agency_nam", "BRAVO"}, {"frequency", "150.500"}, {"group", "POLICE"}},
                {{"agency_nam", "CHARLIE"}, {"frequency", "155.000"}, {"group", "FIRE"}}});
  }
  // View All Records with these keys, then Esc in the grid (when one comes) and in the
  // search menu.
  void view_all(std::vector<int> keys, bool grid = true) {
    // Six Downs from the first row reach the seventh, View All Records. Everything is typed before
    // SRCHMENU runs, so the keys must also bring it back out.
    for (int i = 1; i < 7; ++i) t.terminal.type({kDown});
    t.terminal.type({kEnter});
    if (grid) keys.push_back(kEsc);
    keys.push_back(kEsc);
    t.terminal.type(keys);
    app::SRCHMENU(app);
  }
  // Each screen waited on in the grid: its row 1 marks and the agency on the current
  // (enhanced) line, or "" when none.
  std::vector<std::string> grid_agencies() const {
    // Gives one string for each waited screen whose row 4 has the grid's heading: seven characters
    // from column 2, a bar, five from column 73. A record with both marks reads "DELETED|PRINT",
    // one with neither is blank around the bar.
    std::vector<std::string> seen;
    for (const auto& rows : waited_on)
      if (rows[4].find("Freq. #") != std::string::npos) seen.push_back(rows[1].substr(2, 7) + "|" + rows[1].substr(73, 5));
    return seen;
  }
};

// The five screens are ALPHA, BRAVO, CHARLIE, BRAVO again, and BRAVO once Alt-P has marked it.
// BRAVO is deleted beforehand, so the left mark must come and go with the cursor, and a deleted
// record must still be listed.
TEST_F(BrowseTest, ViewAllListsEveryRecordAndTheMarksFollowTheCursor) {
  area().go_to(2);
  area().delete_record();
  view_all({kDown, kDown, kUp, kAltP});
  EXPECT_TRUE(was_shown(4, "Freq. # │ Agency Name               │ Frequency  │ Position"));
  EXPECT_TRUE(was_shown(6, "    │ ALPHA"));
  EXPECT_TRUE(was_shown(8, "    │ CHARLIE"));
  EXPECT_EQ(grid_agencies(), (std::vector<std::string>{"       |     ", "DELETED|     ", "       |     ",
                                                       "DELETED|     ", "DELETED|PRINT"}));
  EXPECT_EQ(field_of(2, "print"), "T");
  EXPECT_EQ(app.g.helpword, "SEARCH") << "the menu took its own back";
  EXPECT_EQ(low_tones(), 0);
}

TEST_F(BrowseTest, DelTwiceLeavesTheRecordAsItWas) {
  // The cursor starts on ALPHA, record 1. Each key is pressed twice, so the marks are seen on the
  // way while the record ends as it began.
  view_all({kDel, kDel, kAltP, kAltP});
  EXPECT_TRUE(was_shown(1, "  DELETED"));
  EXPECT_TRUE(was_shown(1, "PRINT"));
  area().go_to(1);
  EXPECT_FALSE(area().deleted()) << "Del recalls without a question";
  EXPECT_EQ(field("print"), "F");
}

// One run edits BRAVO and then adds DELTA from the same line, each stored with F10, which brings
// the grid back for the next key.
TEST_F(BrowseTest, EnterEditsTheLineAndInsAdds) {
  std::vector<int> keys = {kDown, kEnter};
  const std::string name = "BRAVO TWO";
  keys.insert(keys.end(), name.begin(), name.end());
  keys.insert(keys.end(), {kF10, kIns});
  for (char c : std::string("DELTA")) keys.push_back(c);
  keys.push_back(kEnter);
  for (int i = 0; i < 7; ++i) keys.push_back(kEnter);
  for (char c : std::string("160.1")) keys.push_back(c);
  keys.push_back(kF10);
  view_all(keys);
  EXPECT_EQ(field_of(2, "agency_nam"), "BRAVO TWO");
  // Stops if the record was not added, since record 4 is read next.
  ASSERT_EQ(area().reccount(), 4u);
  EXPECT_EQ(field_of(4, "agency_nam"), "DELTA");
  EXPECT_EQ(field_of(4, "version"), "3.50");
  EXPECT_FALSE(app.g.adding);
  // The list starts at row 6, so row 7 is the line of BRAVO TWO, though DELTA sorts after CHARLIE.
  EXPECT_TRUE(was_shown(7, "    │ DELTA")) << "the new record on the line it was added from";
}

TEST_F(BrowseTest, InsNeedsAThousandBytes) {
  // One byte under the thousand: the notice comes and the record screen does not open.
  fs.room = 999;
  view_all({kIns, ' '});  // the space cuts the notice short
  EXPECT_TRUE(ever_shown("Disk Full"));
  EXPECT_FALSE(ever_shown(" F10 To Save, ESC To Abort "));
}

TEST_F(BrowseTest, ATrackedGroupListsOnlyItsRecordsAndAnEmptyViewGivesATone) {
  app.g.group_open = "FIRE";
  // The filter names the variable group_open instead of holding its value, so changing the
  // variable further down changes what the filter lets through.
  area().set_filter_text("group=group_open", &app.vars);
  // ALPHA and CHARLIE are the FIRE records. The first Down reaches CHARLIE and the second finds
  // the end; the first Up returns to ALPHA and the second finds the top. That makes the two tones.
  view_all({kDown, kDown, kUp, kUp});
  EXPECT_TRUE(was_shown(7, "    │ CHARLIE"));
  EXPECT_FALSE(ever_shown("BRAVO"));
  EXPECT_EQ(low_tones(), 2) << "past either end";

  app.sound.forget();
  waited_on.clear();
  app.g.group_open = "NONE";
  // No record has the group NONE, so no grid opens and view_all must type one Esc, for the menu
  // alone.
  view_all({}, false);
  EXPECT_EQ(low_tones(), 1);
  EXPECT_FALSE(ever_shown("Freq. #"));
}

TEST_F(BrowseTest, ACodeSearchBrowsesTheMatchingCodes) {
  {
    // The table is made in an area of its own inside a block, so that area is gone before the same
    // file is opened in area A.
    rt::WorkArea codes('D');
    codes.create(rt::io::host_file_system(), t.file("CODES.DBF"),
                 {{"CODE_NUM", rt::FieldType::Character, 10, 0}, {"USAGE", rt::FieldType::Character, 50, 0}});
    // Added out of order on purpose: the index on code_num sorts them as text, 10-2, 10-20, 10-22,
    // 10-3.
    for (const char* code : {"10-3", "10-2", "10-22", "10-20"}) {
      codes.append_blank();
      codes.replace(0, code);
      codes.replace(1, std::string("MEANING OF ") + code);
    }
  }
  rt::WorkArea& a = app.areas.select('A');
  a.open(app.fs, t.file("CODES.DBF"));
  a.set_indexes(app.fs, {{t.file("CODES.IDX"), "code_num"}});
  app.menu_state.screen = "codescrn";
  app.vars.declare("PRINT", rt::Value::logical(false));
  answer("10-2");
  // The search text matches the beginning of a code, so three lines are listed. Two Downs reach
  // 10-22 and the third gives the tone; Alt-P must then show no mark.
  t.terminal.type({kDown, kDown, kDown, kAltP, kEsc});
  records::SEARCH(app, "code_num");
  EXPECT_TRUE(was_shown(4, "Code No.   │ Usage"));
  EXPECT_TRUE(was_shown(6, "10-2       │ MEANING OF 10-2 "));
  EXPECT_TRUE(was_shown(8, "10-22      │ MEANING OF 10-22"));
  EXPECT_FALSE(ever_shown("10-3 "));
  EXPECT_FALSE(ever_shown("PRINT"));
  EXPECT_EQ(low_tones(), 1) << "past the last code";
  EXPECT_FALSE(a.has_filter()) << "the filter goes with the browse";
}

}  // namespace
}  // namespace kelv::test
