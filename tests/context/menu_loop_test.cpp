// The loop the menus below the menu bar share: what each pass shows, where the choice
// goes, the ways out and the repaint of the work area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/menu_loop.hpp"
#include "runtime/keyboard/key_codes.hpp"
#include "support/test_app.hpp"

namespace kelv::ctx {
namespace {

using rt::key::kDown;
using rt::key::kEnter;
using rt::key::kEsc;

constexpr int kLook = -1;  // F2: looks at the screen while the menu waits
constexpr const char* kTitle = "S E A R C H   M E N U";

// Drives run_menu_loop with scripted keys. The hooks in the menu record what the loop did: looks
// holds the state at each F2, chosen the rows handed over, and after the state of the work area
// between choice and repaint.
class MenuLoopTest : public ::testing::Test {
 protected:
  MenuLoopTest() {
    app.g.maincolor = "W+/B,GR+/N";
    app.g.menucolor = "N/W,W+/N";
    app.g.shadow = "N/N";
    // Row 1 full, so that the cleared columns show; a work area that differs from a blank.
    app.screen.say(1, 0, std::string(80, '#'));
    for (int row = 3; row <= 21; ++row) app.screen.say(row, 0, std::string(80, '.'));
    // The loop repaints rows 3 to 21 from this picture. As it is made of dots, a loop that merely
    // blanked the area would be caught.
    app.menu_state.fill_scrn = app.screen.save(3, 0, 21, 79);
    app.keyboard.bind(kLook, [this](const rt::HotKeyCall&) {
      // The values are copied, since later passes change both the screen and the globals.
      looks.push_back({app.screen.row_text(1), app.g.helpword, app.g.title});
    });
    menu.helpword = "SEARCH";
    menu.title = kTitle;
    menu.rows = {"   First    ", "   Second   ", "   QUIT     "};
    // Each choice leaves a box in the work area, as a search's notice does.
    menu.dispatch = [this](int choice) {
      chosen.push_back(choice);
      app.screen.say(9, 30, "Record Not Found");
      // Spoils the help word on purpose, so the next pass shows whether the loop sets it again.
      app.g.helpword = "OTHER";
      return MenuNext::Again;
    };
    menu.after_choice = [this] { after.push_back(app.screen.row_text(9).find("Record Not Found") != std::string::npos); };
  }
  std::string work_area() const { return app.screen.save(3, 0, 21, 79); }

  struct Look {
    std::string row1, helpword, title;
  };
  test::TestApp t;
  App& app = t.app;
  // The hooks stored here capture the fixture itself, so this menu must not be used beyond the
  // life of the test.
  MenuLoop menu;
  std::vector<int> chosen;
  std::vector<bool> after;  // per after-choice step: whether the choice's box still stood
  std::vector<Look> looks;
};

TEST_F(MenuLoopTest, EachPassShowsTheTitleAndHandsTheChoiceOverThenRepaints) {
  // The first pass is looked at, then Down and Enter choose row 2. The second pass is looked at
  // and left with Esc, which gives two looks but one choice.
  t.terminal.type({kLook, kDown, kEnter, kLook, kEsc});
  run_menu_loop(app, menu);

  EXPECT_EQ(chosen, std::vector<int>{2});
  EXPECT_EQ(after, std::vector<bool>{true}) << "after the choice, before the repaint";
  EXPECT_EQ(work_area(), app.menu_state.fill_scrn) << "the choice's box is gone";
  ASSERT_EQ(looks.size(), 2u);
  // The title has 21 characters, so 28 blanks before it and 29 after fill the 78 cleared columns.
  // The marks in columns 0 and 79 must survive.
  const std::string centred = "#" + std::string(28, ' ') + kTitle + std::string(29, ' ') + "#";
  for (const Look& look : looks) {
    EXPECT_EQ(look.row1, centred) << "columns 1 to 78 cleared, the title from column 29";
    EXPECT_EQ(look.helpword, "SEARCH") << "set again on every pass";
    EXPECT_EQ(look.title, kTitle);
  }
  // W+/B is bright white, 15, on blue, 1, which makes 1 * 16 + 15 = 0x1F.
  EXPECT_EQ(app.screen.at(1, 1).attr, 0x1F) << "row 1 in MAINCOLOR";
  EXPECT_EQ(app.screen.at(1, 29).attr, 0x1F);
  EXPECT_EQ(app.screen.color(), app.g.maincolor) << "left in force";
}

// Rows are counted from 1, and a leaving last row is not handed to dispatch. In the final case two
// Downs reach row 3 after row 2 was chosen, so the bar starts at the first row again on each pass.
TEST_F(MenuLoopTest, WaysOut) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    bool last_row_leaves;
    std::vector<int> chosen;
  };
  const Case cases[] = {
      {"Esc at once", {kEsc}, true, {}},
      {"the last row", {kDown, kDown, kEnter}, true, {}},
      {"a last row that does not leave, then Esc", {kDown, kDown, kEnter, kEsc}, false, {3}},
      {"two choices, then the last row", {kEnter, kDown, kEnter, kDown, kDown, kEnter}, true, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    chosen.clear();
    menu.last_row_leaves = c.last_row_leaves;
    t.terminal.type(c.keys);
    run_menu_loop(app, menu);
    EXPECT_EQ(chosen, c.chosen);
    // A key left over would mean the loop ended too early.
    EXPECT_EQ(t.terminal.keys_left(), 0u);
  }
}

// Leave skips everything that normally follows a choice, so whatever the dispatch put on the
// screen stays for the caller.
TEST_F(MenuLoopTest, ADispatchThatLeavesEndsTheLoopAtOnce) {
  menu.dispatch = [this](int choice) {
    chosen.push_back(choice);
    app.screen.say(9, 30, "Disk Full");
    return MenuNext::Leave;
  };
  t.terminal.type({kEnter});
  run_menu_loop(app, menu);
  EXPECT_EQ(chosen, std::vector<int>{1});
  EXPECT_TRUE(after.empty()) << "no after-choice step";
  EXPECT_NE(app.screen.row_text(9).find("Disk Full"), std::string::npos) << "no repaint";
  EXPECT_EQ(t.terminal.keys_left(), 0u);
}

TEST_F(MenuLoopTest, WithoutATitleRowOneAndTitleAreTheCallers) {
  app.g.title = "F I L E   M E N U";
  menu.title.clear();
  // The hook may be empty; the loop must then go straight from the choice to the repaint.
  menu.after_choice = nullptr;
  t.terminal.type({kLook, kEnter, kEsc});
  run_menu_loop(app, menu);
  EXPECT_EQ(chosen, std::vector<int>{1});
  ASSERT_EQ(looks.size(), 1u);
  // An empty title leaves row 1 uncleared, not just without text.
  EXPECT_EQ(looks[0].row1, std::string(80, '#'));
  EXPECT_EQ(app.g.title, "F I L E   M E N U");
  EXPECT_EQ(work_area(), app.menu_state.fill_scrn);
}

}  // namespace
}  // namespace kelv::ctx
