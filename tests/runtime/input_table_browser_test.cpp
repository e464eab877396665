// The grid over a table: lines, ends, pages, columns sideways, the user function.
#include <gtest/gtest.h>

#include "runtime/input/table_browser.hpp"
#include "runtime/keyboard/key_codes.hpp"
#include "runtime/value/trim.hpp"
#include "support/headless_services.hpp"
#include "table_fixture.hpp"

namespace kelv::rt {
namespace {

using namespace key;
using test::name_of;

// One call of the user function, kept so that tests can compare the order of modes and the record
// each call stood on.
struct Call {
  int mode;
  std::string name;  // of the current record when called
  bool operator==(const Call&) const = default;
};

// Sets up a table whose records are named r1, r2 and so on, and notes what the grid tells its user
// function. The work area outlives a run, so a second run starts from the record the first one
// left, while calls and columns keep growing until a test clears them.
class Grid : public ::testing::Test {
 protected:
  Grid() : area('A') { s.screen.set_color("W+/B,GR+/N"); }
  void make(int records) { test::make_named_table(area, dir.file("T.DBF"), records); }
  // Runs the grid in 4,1 to 20,78 over NAME, QTY, OK, DAY with these keys; Esc ends
  // through the user function, which notes every call.
  void run(std::vector<int> keys, std::function<int(int)> on_key = {}) {
    keys.push_back(kEsc);
    s.terminal.type(keys);
    // Row 4 holds the headings and row 5 the rule, which leaves rows 6 to 20: fifteen record
    // lines. The row and page numbers in the tests follow from that.
    DbEdit edit{4, 1, 20, 78, {"name", "qty", "ok", "day"}, {"Name", "Qty", "OK", "Day"}, nullptr};
    edit.user_function = [&](int mode, int column) {
      // With no record to stand on, as when a filter rejects them all, there is no name to read.
      calls.push_back({mode, area.eof() ? "" : name_of(area)});
      columns.push_back(column);
      if (mode == browse::kEmpty) return browse::kAbort;
      // Only a key the grid does not handle itself goes on to the test's on_key.
      if (mode != browse::kException) return browse::kContinue;
      // Checked before on_key, so the Esc that run adds ends the grid whatever the test's function
      // does.
      if (s.keyboard.last_key() == kEsc) return browse::kAbort;
      return on_key ? on_key(s.keyboard.last_key()) : browse::kContinue;
    };
    dbedit(s.screen, s.keyboard, area, nullptr, edit);
  }
  std::string line(int row) { return s.text(row, 1, 10); }
  // The modes of the calls other than kIdle.
  std::vector<int> modes() const {
    std::vector<int> m;
    for (const Call& c : calls)
      if (c.mode != browse::kIdle) m.push_back(c.mode);
    return m;
  }

  test::HeadlessServices s;
  test::TempDir dir;
  WorkArea area;
  std::vector<Call> calls;
  std::vector<int> columns;
};

TEST_F(Grid, ShowsHeadingsAndScrollsALineAtATime) {
  make(30);
  // Fourteen Downs take the cursor from r1 on row 6 to r15 on row 20. The fifteenth has to scroll,
  // so r2 comes to the top and r16 to the bottom.
  run(std::vector<int>(15, kDown));
  EXPECT_EQ(s.text(4, 1, 23), "Name       │ Qty   │ OK");
  EXPECT_EQ(s.ch(5, 1), 0xCD);
  EXPECT_EQ(line(6), "r2        ") << "the fifteenth Down scrolls";
  EXPECT_EQ(line(20), "r16       ");
  EXPECT_EQ(s.attr(20, 1), 0x0E) << "the current cell is enhanced";
  EXPECT_EQ(s.attr(19, 1), 0x1F);
  EXPECT_EQ(calls.back(), (Call{browse::kException, "r16"}));
  EXPECT_EQ(area.recno(), 16u);

  calls.clear();
  // r16 to r30 fill the fifteen lines exactly, so r16 can stand on the first line without leaving
  // blank ones.
  run({kDown});
  EXPECT_EQ(line(6), "r16       ") << "starts with the current record on the first line";
  EXPECT_EQ(line(20), "r30       ");
  EXPECT_EQ(calls.front(), (Call{browse::kIdle, "r16"}));
  EXPECT_EQ(calls[1], (Call{browse::kIdle, "r17"})) << "idle follows every move";
  EXPECT_EQ(name_of(area), "r17");
}

TEST_F(Grid, TheEndsCallTheUserFunction) {
  make(20);
  // Up fails at r1. After the jump to r20, Down, PgDn and Ctrl-PgDn each hit the bottom; after the
  // jump back to r1, PgUp and Ctrl-PgUp each hit the top. The added Esc is the exception at the
  // end.
  run({kUp, kCtrlPgDn, kDown, kPgDn, kCtrlPgDn, kCtrlPgUp, kPgUp, kCtrlPgUp});
  EXPECT_EQ(modes(), (std::vector<int>{browse::kHitTop, browse::kHitBottom, browse::kHitBottom, browse::kHitBottom,
                                       browse::kHitTop, browse::kHitTop, browse::kException}));
  EXPECT_EQ(line(20), "r15       ");
  EXPECT_EQ(name_of(area), "r1");
  calls.clear();
  area.go_top();
  run({kCtrlPgDn});
  EXPECT_EQ(line(6), "r6        ") << "the last record on the last line";
  EXPECT_EQ(line(20), "r20       ");
  EXPECT_EQ(name_of(area), "r20");
}

TEST_F(Grid, PagesKeepTheWindowFull) {
  make(40);
  // Down puts the cursor on the second line. PgDn moves window and cursor by fifteen, from r1 and
  // r2 to r16 and r17.
  run({kDown, kPgDn});
  EXPECT_EQ(line(6), "r16       ");
  EXPECT_EQ(name_of(area), "r17") << "the cursor keeps its line";
  area.go_top();
  // The second PgDn cannot start the window at r31, as only ten records are left from there. It
  // stops at r26 to r40, while the cursor still moves its fifteen, from r16 to r31.
  run({kPgDn, kPgDn});
  EXPECT_EQ(line(6), "r26       ");
  EXPECT_EQ(line(20), "r40       ");
  EXPECT_EQ(name_of(area), "r31");
  // Two pages of fifteen lead from r31 back to r1.
  run({kPgUp, kPgUp});
  EXPECT_EQ(line(6), "r1        ");
  EXPECT_EQ(name_of(area), "r1");
}

TEST_F(Grid, FollowsTheOrderAndFilter) {
  make(30);
  // By name the order is that of text: r2 comes right before r20, and r3 after r29. The filter
  // leaves eleven records, which fill rows 6 to 16.
  area.set_indexes(io::host_file_system(), {{dir.file("T.IDX"), "name"}});
  area.set_filter([](const WorkArea& a) { return a.raw(0)[1] == '2'; });  // r2, r20 ... r29
  area.go_top();
  run({kDown, kDown});
  EXPECT_EQ(line(6), "r2        ");
  EXPECT_EQ(line(7), "r20       ");
  EXPECT_EQ(line(16), "r29       ");
  EXPECT_EQ(line(17), "          ");
  EXPECT_EQ(name_of(area), "r21");

  area.set_filter([](const WorkArea&) { return false; });
  area.go_top();
  calls.clear();
  run({});
  EXPECT_EQ(modes(), std::vector<int>{browse::kEmpty}) << "no record: mode 3 ends the grid";
}

TEST_F(Grid, ReadsOnlyTheLinesOnScreen) {
  make(5000);
  long tested = 0;
  // Counts how often a record is tested and accepts them all, so the count shows how many records
  // the grid reads.
  area.set_filter([&](const WorkArea&) { return ++tested, true; });
  area.go_top();
  // go_top has tested records too; from here only the grid's own reads count.
  tested = 0;
  // Goes to r5000 and back near it, then to r1, on by a page to r16 and down to r17. Walking the
  // table even once would break the limit of 400.
  run({kCtrlPgDn, kPgUp, kUp, kCtrlPgUp, kPgDn, kDown});
  EXPECT_LT(tested, 400) << "six keys over 5,000 records";
  EXPECT_EQ(name_of(area), "r17");
}

TEST_F(Grid, ColumnsScrollSideways) {
  make(3);
  // Three Rights reach column 4; the fourth finds no further column, because the empty field name
  // ends the list before "Never".
  s.terminal.type({kRight, kRight, kRight, kRight, kEsc});
  DbEdit edit{4, 1, 20, 24, {"name", "qty", "ok", "name+name", ""}, {"Name", "Qty", "OK", "Twice", "Never"}, nullptr};
  std::vector<int> cols;
  edit.user_function = [&](int mode, int column) {
    cols.push_back(column);
    return mode == browse::kException ? browse::kAbort : browse::kContinue;
  };
  dbedit(s.screen, s.keyboard, area, nullptr, edit);
  EXPECT_EQ(rtrim(s.text(4, 1, 24)), "Twice") << "the last column, alone in the window";
  EXPECT_EQ(s.text(6, 1, 20), "r1        r1        ");
  EXPECT_EQ(cols.back(), 4) << "columns up to the first empty one";

  // Ctrl-End goes to column 4. Three steps of the window to the left and one to the right leave
  // column 2 leftmost, and Home picks the first column shown.
  s.terminal.type({kCtrlEnd, kCtrlLeft, kCtrlLeft, kCtrlLeft, kCtrlRight, kHome, kEsc});
  dbedit(s.screen, s.keyboard, area, nullptr, edit);
  EXPECT_EQ(rtrim(s.text(4, 1, 24)), "Qty   │ OK");
  EXPECT_EQ(cols.back(), 2);
}

TEST_F(Grid, TheUserFunctionRepaintsTheCurrentLine) {
  make(3);
  // Down stands on r2, shown on row 7. The x changes that record and goes to it again by number;
  // the r changes it once more and asks for a refresh. Row 7 must show the last text and row 6
  // stay as it was.
  run({kDown, 'x', 'r'}, [&](int k) {
    area.replace(0, k == 'x' ? "changed" : "again");
    if (k == 'x') area.go_to(2);
    return k == 'x' ? browse::kContinue : browse::kRefresh;
  });
  EXPECT_EQ(line(7), "again     ");
  EXPECT_EQ(line(6), "r1        ");
  EXPECT_EQ(columns.front(), 1);
}

}  // namespace
}  // namespace kelv::rt
