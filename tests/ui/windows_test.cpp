/*
 * Checks the windows and the small screen helpers cell by cell. WINDOW keeps the covered cells and
 * the colour in force under a hold name, and WINDKILL, given the same corners and name, puts both
 * back and drops the entry. The patterned background makes a cell that was missed, or restored in
 * the wrong place, show up as a wrong letter. The helpers for centring, clearing and messages
 * differ in which colour they leave in force, which later output depends on.
 */
#include <gtest/gtest.h>

#include "runtime/keyboard/key_codes.hpp"
#include "ui_fixture.hpp"

namespace kelv::ui {
namespace {

TEST_F(ToolkitTest, ShadowedWindowGeometryAndWhatItLeavesInForce) {
  fill_background();
  s.screen.set_color("W/N");
  std::string before = s.screen.save_all();
  // The saved area is one row and two columns larger than the window, to take in the shadow; it
  // must be read before WINDOW draws over it.
  std::string covered = s.screen.save(4, 4, 14, 23);
  ui.WINDOW(4, 4, 13, 21, SHADOW, MENUCOLOR, "mainhold");

  EXPECT_EQ(at(4, 4, 18), "╔════════════════╗");
  EXPECT_EQ(at(8, 4, 18), "║                ║");
  EXPECT_EQ(at(13, 4, 18), "╚════════════════╝");
  EXPECT_EQ(s.attr(8, 10), 0x70) << "the window is cleared in its colour";
  for (int c = 6; c <= 23; ++c) {
    EXPECT_EQ(s.ch(14, c), ' ');
    EXPECT_EQ(s.attr(14, c), 0x00) << "shadow row, column " << c;
  }
  for (int r = 5; r <= 14; ++r)
    for (int c : {22, 23}) EXPECT_EQ(s.attr(r, c), 0x00) << "shadow column at row " << r;
  // The background letter is (row + column) % 26: 14 + 4 = 18 gives s, and 4 + 22 = 26 wraps round
  // to a.
  EXPECT_EQ(at(14, 4, 2), "st") << "the strip starts two columns in";
  EXPECT_EQ(at(4, 22, 2), "ab") << "and one row down";
  EXPECT_EQ(at(15, 6, 1), "v");
  EXPECT_EQ(s.screen.color(), MENUCOLOR);
  EXPECT_EQ(ui.tempcolor(), SHADOW) << "the window's own CLS replaced the shadow colour";

  const HeldWindow* entry = ui.held().find("MAINHOLD");
  ASSERT_NE(entry, nullptr) << "hold names are not case sensitive";
  EXPECT_TRUE(entry->shadow);
  // This is the colour from before the window, which WINDKILL sets again.
  EXPECT_EQ(entry->color, "W/N");
  EXPECT_EQ(entry->image, covered);

  s.screen.set_color("R/G");  // the caller's own colour changes do not survive WINDKILL
  s.screen.say(9, 6, "inside");
  ui.WINDKILL(4, 4, 13, 21, "mainhold");
  EXPECT_EQ(s.screen.save_all(), before);
  EXPECT_EQ(s.screen.color(), "W/N");
  EXPECT_EQ(ui.held().find("mainhold"), nullptr);
}

TEST_F(ToolkitTest, WithoutShadowOnlyTheWindowIsSavedAndRestored) {
  fill_background();
  // An empty shadow colour means no shadow, and the saved area then ends at the window's own
  // corners.
  ui.WINDOW(3, 10, 6, 20, "", MAINCOLOR, "temp");
  EXPECT_EQ(at(7, 12, 3), "tuv") << "no shadow drawn";
  EXPECT_FALSE(ui.held().find("temp")->shadow);
  s.screen.say(7, 12, "XYZ");  // just below the window: not part of the saved image
  ui.WINDKILL(3, 10, 6, 20, "temp");
  EXPECT_EQ(at(3, 10, 3), "nop");
  EXPECT_EQ(at(7, 12, 3), "XYZ");
}

// A second window under the same name replaces the entry. The picture from under the first window
// is then no longer held, so WINDKILL cannot bring the background back; windows that are to be
// removed one by one need names of their own.
TEST_F(ToolkitTest, ReusedHoldNameRestoresWhatTheSecondWindowCovered) {
  fill_background();
  std::string background = s.screen.save_all();
  ui.WINDOW(5, 5, 10, 30, SHADOW, MENUCOLOR, "mainhold");
  std::string with_first = s.screen.save_all();
  ui.WINDOW(8, 20, 12, 40, SHADOW, MAINCOLOR, "mainhold");
  EXPECT_EQ(ui.held().size(), 1u);
  ui.WINDKILL(8, 20, 12, 40, "mainhold");
  EXPECT_EQ(s.screen.save_all(), with_first) << "the first window's picture comes back";
  EXPECT_NE(s.screen.save_all(), background);
  // The first window left MENUCOLOR in force, so that is what the second one kept.
  EXPECT_EQ(s.screen.color(), MENUCOLOR);
}

// The column is (80 - trimmed length) / 2, rounded down: 23 and 24 give 28, 25 gives 27. The last
// text would start at 27 if its outer blanks were counted.
TEST_F(ToolkitTest, CenterUsesTheTrimmedLength) {
  struct Case {
    std::string text;
    int column;
  } cases[] = {
      {std::string(23, 'a'), 28},
      {std::string(24, 'b'), 28},
      {std::string(25, 'c'), 27},
      {" F1 For Help, ESC To Exit ", 28},  // 24 characters trimmed; its blanks are written too
  };
  for (const auto& c : cases) {
    s.screen.clear_all();
    EXPECT_TRUE(ui.CENTER(23, c.text));
    EXPECT_EQ(at(23, c.column, int(c.text.size())), c.text) << c.text;
    EXPECT_EQ(at(23, c.column - 1, 1), " ");
  }
}

TEST_F(ToolkitTest, ClsFormsAndTheColourTheyLeave) {
  s.screen.set_color("W+/N");
  // The form with a colour returns the one it replaces and also keeps it as TEMPCOLOR, while the
  // new colour stays in force.
  EXPECT_EQ(ui.CLS(1, 1, 1, 78, MAINCOLOR), "W+/N");
  EXPECT_EQ(ui.tempcolor(), "W+/N");
  ui.CENTER(1, "S E A R C H");
  EXPECT_EQ(s.attr(1, 35), 0x1F) << "the title stands in MAINCOLOR, which CLS left in force";
  EXPECT_EQ(s.attr(1, 1), 0x1F);

  s.screen.say(5, 5, "text");
  // Only columns 5 and 6 are cleared, in the colour in force, so the last two letters of "text"
  // remain.
  EXPECT_EQ(ui.CLS(5, 5, 5, 6), "W+/N") << "forms without a colour give TEMPCOLOR";
  EXPECT_EQ(at(5, 5, 4), "  xt");
  EXPECT_EQ(s.attr(5, 5), 0x1F);

  std::string pending = "abc";
  s.reader.get(10, 10, pending);
  ui.CLS();
  EXPECT_FALSE(s.reader.has_gets()) << "CLS() discards pending input fields";
  EXPECT_EQ(s.screen.dump(), "");
}

TEST_F(ToolkitTest, MessageKeepsTheColourInForce) {
  s.screen.set_color(MAINCOLOR);
  EXPECT_TRUE(ui.MESSAGE(20, 3, "GR+/R", "Disk"));
  // GR+ is yellow (14) and R is red (4), hence 0x4E.
  EXPECT_EQ(s.attr(20, 3), 0x4E);
  EXPECT_EQ(s.screen.color(), MAINCOLOR);
}

TEST_F(ToolkitTest, ForceThirteenReplacesTheBufferWithEnter) {
  s.keyboard.stuff("xyz");
  EXPECT_EQ(ui.FORCE_13(), "");
  EXPECT_EQ(s.keyboard.inkey(), rt::key::kEnter);
  // The 0 means that no key waits: the stuffed ones are gone, not just queued behind Enter.
  EXPECT_EQ(s.keyboard.inkey(), 0);
}

TEST(ToolkitLong, LongestTextSkippingOtherTypes) {
  EXPECT_EQ(Toolkit::LONG({1.0, true, 22.0}), 0);
  EXPECT_EQ(Toolkit::LONG({}), 0);
  // The number would be five digits long, more than "abcd", so a result of 4 shows that it was
  // skipped.
  EXPECT_EQ(Toolkit::LONG({std::string("ab"), 12345.0, std::string("abcd"), std::string("")}), 4);
}

}  // namespace
}  // namespace kelv::ui
