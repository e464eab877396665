/*
 * Opens groups with GRP_OPEN from typed answers and checks the message, the group kept in the
 * shared state and the records that can still be reached. The table and its indexes must be open
 * before the group is sought, and the answers are queued before the call.
 */
#include "data/data.hpp"
#include "data/frequency_file.hpp"
#include "data_fixture.hpp"
#include "runtime/value/trim.hpp"
#include "runtime/keyboard/key_codes.hpp"

namespace kelv::test {
namespace {

class GroupOpen : public DataFilesTest {
 protected:
  void open_table(const std::vector<Row>& rows) {
    write_table("KELV.MDF", rows);
    data::open_frequency_table(app);
    data::KELV_NDX(app);
    app.screen.clear_all();
  }
  // Types the group, then the answer to the tracking question when there is one.
  void open_group(const std::string& group, const std::string& track = "") {
    t.terminal.type(group);
    t.terminal.type({rt::key::kEnter});
    // Left empty where no tracking question is expected, since an unused answer would stay in the
    // key queue.
    if (!track.empty()) {
      t.terminal.type(track);
      t.terminal.type({rt::key::kEnter});
    }
    data::GRP_OPEN(app);
  }
  // The agencies the cursor meets from the first record on.
  std::vector<std::string> visible() {
    // Moves with go_top and skip, which pass over records the filter hides, so the result shows
    // the filter at work.
    rt::WorkArea& a = app.areas.area('A');
    std::vector<std::string> agencies;
    const auto agency = std::size_t(a.field_index("AGENCY_NAM"));
    for (a.go_top(); !a.eof(); a.skip()) agencies.push_back(rt::rtrim(a.text(agency)));
    return agencies;
  }
};

// The message shows the name in upper case, but the search used the lower-case letters and misses
// the group FIRE.
TEST_F(GroupOpen, TheGroupIsSoughtAsTyped) {
  open_table({{"ENGINE 1", "FIRE"}});
  open_group("fire");
  EXPECT_TRUE(row_shows(10, "Group FIRE Not Found"));
  EXPECT_EQ(app.g.group_open, "");
}

// The blanks around FIRE are dropped. FIRE DEPT is the first match because a blank sorts before
// the W of FIREWORKS.
TEST_F(GroupOpen, AGroupNameOpensEveryGroupBeginningWithIt) {
  open_table({{"SHOW", "FIREWORKS"}, {"ENGINE 1", "FIRE DEPT"}, {"CAR 5", "POLICE"}});
  open_group("  FIRE ", "y");
  EXPECT_TRUE(row_shows(10, "Opening Group FIRE DEPT"));
  EXPECT_EQ(app.g.group_open, "FIRE");
  EXPECT_FALSE(app.g.filtered) << "only \"Y\" tracks the group";
  EXPECT_EQ(visible().size(), 3u);
}

TEST_F(GroupOpen, TrackingSetsTheFilterThatEmptyingTheGroupOpensAgain) {
  open_table({{"SHOW", "FIREWORKS"}, {"ENGINE 1", "FIRE DEPT"}, {"CAR 5", "POLICE"}});
  open_group("FIRE", "Y");
  EXPECT_TRUE(app.g.filtered);
  EXPECT_EQ(visible(), (std::vector<std::string>{"ENGINE 1", "SHOW"}));
  // Only the name is emptied and no filter is reset, yet all three records return: the filter
  // looks at the open group each time it is applied.
  app.g.group_open = "";  // Exit Group
  EXPECT_EQ(visible().size(), 3u);
}

TEST_F(GroupOpen, AGroupNotFoundKeepsTheOpenGroupAndItsFilter) {
  open_table({{"ENGINE 1", "FIRE DEPT"}, {"CAR 5", "POLICE"}});
  open_group("POLICE", "Y");
  open_group("MARINE");
  EXPECT_TRUE(row_shows(10, "Group MARINE Not Found"));
  EXPECT_EQ(app.g.group_open, "POLICE");
  EXPECT_TRUE(app.g.filtered);
  EXPECT_EQ(visible(), (std::vector<std::string>{"CAR 5"}));
}

TEST_F(GroupOpen, AnEmptyAnswerChangesNothing) {
  open_table({{"ENGINE 1", "FIRE DEPT"}});
  app.g.group_open = "FIRE";
  open_group("");
  EXPECT_EQ(app.g.group_open, "FIRE");
  EXPECT_EQ(app.screen.row_text(10).find("Searching"), std::string::npos);
}

}  // namespace
}  // namespace kelv::test
