/*
 * Exercises the toolkit's pop-up boxes, menus and pause over headless services, comparing results
 * with exact screen cells, attributes, clock readings and key codes. Keys are queued with
 * `terminal.type` before the call that consumes them, because the call does not return until its
 * wait is over. What shows only during a wait is captured by a hot key bound beforehand and queued
 * among the other keys. Tests of boxes that go away compare a full `save_all` taken before and
 * after. GoogleTest builds a new fixture for each test, so clock, bindings and held entries carry
 * over only within one test.
 */
#include <gtest/gtest.h>

#include "runtime/keyboard/key_codes.hpp"
#include "ui_fixture.hpp"

namespace kelv::ui {
namespace {

using namespace rt::key;

// Also checks the type of the result: `std::get` throws when the Arg holds a number, so a 0 can't
// pass for an empty string.
std::string text_of(const rt::Arg& v) { return std::get<std::string>(v); }

// The box is the text plus a border and a blank on each side: 16 + 4 = 20 columns, centred from
// column (80 - 16) / 2 - 2 = 30 to 49. The shadow reaches two columns further, to 51.
TEST_F(ToolkitTest, TimedNoticeStandsAndGivesTheKeyOrZero) {
  fill_background();
  s.screen.set_color("W/N");
  rt::Arg r = ui.POPONE({.text = "No Matches Found", .shadow = SHADOW, .color = MAINCOLOR, .hold = "q_hold",
                .then = PopOneThen::WaitForKey, .seconds = 3});
  EXPECT_EQ(std::get<double>(r), 0);
  EXPECT_EQ(s.clock.elapsed_ms(), 3000);
  EXPECT_EQ(at(9, 30, 20), "╔══════════════════╗");
  EXPECT_EQ(at(10, 30, 20), "║ No Matches Found ║");
  EXPECT_EQ(at(11, 30, 20), "╚══════════════════╝");
  EXPECT_EQ(s.attr(12, 51), 0x00) << "shadow to (12, 51)";
  EXPECT_EQ(s.attr(10, 51), 0x00);
  // Cells the box must not touch keep the attribute `fill_background` gave them, row plus column,
  // here 60.
  EXPECT_EQ(s.attr(9, 51), std::uint8_t(9 + 51)) << "shadow starts a row down";
  EXPECT_EQ(s.attr(12, 31), std::uint8_t(12 + 31)) << "and two columns in";
  EXPECT_EQ(s.screen.color(), MAINCOLOR) << "the box colour stays in force";
  EXPECT_EQ(ui.held().find("q_hold"), nullptr);
  EXPECT_FALSE(s.screen.cursor_visible());

  // The clock runs on from the first notice, so a key arriving 500 ms into the second wait ends it
  // at 3000 + 500 = 3500.
  s.terminal.type({'y'}, 500);
  r = ui.POPONE({.text = "No Matches Found", .shadow = SHADOW, .color = MAINCOLOR, .hold = "q_hold",
                .then = PopOneThen::WaitForKey, .seconds = 3});
  EXPECT_EQ(std::get<double>(r), 'y');
  EXPECT_EQ(s.clock.elapsed_ms(), 3500);
}

// A numeric `field` is the width of an empty field. The 25 characters of text, one blank and 10 of
// field make 36, so the box starts at (80 - 36) / 2 - 2 = 20, the text at 22 and the field at 22 +
// 26 = 48.
TEST_F(ToolkitTest, StandingInputBoxReturnsTheWholeField) {
  s.terminal.type("k9");
  s.terminal.type({kEnter});
  rt::Arg r = ui.POPONE({.text = "Enter The Code To Find : ", .field = 10.0, .shadow = SHADOW, .color = MENUCOLOR,
                         .hold = "srchhold", .then = PopOneThen::Stand});
  EXPECT_EQ(text_of(r), "k9        ");
  EXPECT_EQ(at(9, 20, 1), "╔");
  EXPECT_EQ(at(11, 59, 1), "╝");
  EXPECT_EQ(at(10, 22, 26), "Enter The Code To Find :  ");
  EXPECT_EQ(at(10, 48, 10), "k9        ");
  EXPECT_EQ(s.attr(10, 48), 0x4F) << "the field stands in the enhanced colour";
  EXPECT_EQ(s.attr(12, 61), 0x00) << "shadow";
  EXPECT_EQ(s.screen.color(), MENUCOLOR);
  EXPECT_EQ(ui.held().find("srchhold"), nullptr);
  EXPECT_FALSE(s.screen.cursor_visible());
}

TEST_F(ToolkitTest, EscInAnInputBoxActsAsEnter) {
  fill_background();
  std::string before = s.screen.save_all();
  for (int first_key : {kEnter, kEsc}) {
    s.terminal.type({first_key});
    rt::Arg r = ui.POPONE({.text = "File Already Exists... Over-write ? ", .field = 1.0, .shadow = SHADOW,
                           .color = MENUCOLOR, .hold = "new_hold", .then = PopOneThen::StandGivingColor});
    EXPECT_EQ(text_of(r), " ");
    EXPECT_EQ(s.screen.save_all(), before) << "eight arguments with a field take the box away";
    EXPECT_FALSE(s.keyboard.is_bound(kEsc));
  }
  s.modes.escape = false;  // even with Esc ignored by reads, the box's own binding ends it
  s.terminal.type({'n', kEsc});
  // A string `field` supplies the starting value as well as the width; the typed n replaces the N.
  EXPECT_EQ(text_of(ui.POPONE({.text = "Over-write ? ", .field = std::string("N"), .shadow = SHADOW, .color = MENUCOLOR,
                               .hold = "new_hold"})), "n");
}

TEST_F(ToolkitTest, HotKeyInAnInputBoxIsToldPopone) {
  std::string who;
  s.keyboard.bind(kF1, [&](const rt::HotKeyCall& c) { who = c.procedure; });
  // F1 falls between two letters to show that the hot key neither ends the input nor leaves
  // anything in the field.
  s.terminal.type({'a', kF1, 'b', kEnter});
  EXPECT_EQ(text_of(ui.POPONE({.text = "Name : ", .field = 3.0, .shadow = SHADOW, .color = MENUCOLOR, .hold = "new_hold"})), "ab ");
  EXPECT_EQ(who, "POPONE");
}

TEST_F(ToolkitTest, UntimedNoticesReturnAtOnceAndStand) {
  s.screen.set_color("W/N");
  rt::Arg r = ui.POPONE({.text = "Saving...", .shadow = SHADOW, .color = MENUCOLOR, .hold = "srchhold",
                         .then = PopOneThen::StandGivingColor});
  EXPECT_EQ(text_of(r), "W/N") << "the colour in force before the box";
  EXPECT_EQ(at(10, 33, 13), "║ Saving... ║");
  EXPECT_EQ(s.screen.color(), MENUCOLOR);

  // The first notice still stands, so the screen is cleared before the second is drawn.
  s.screen.clear_all();
  r = ui.POPONE({.text = "Converting A To B", .shadow = SHADOW, .color = MENUCOLOR, .hold = "error",
                 .then = PopOneThen::Stand});
  EXPECT_EQ(text_of(r), "");
  EXPECT_EQ(at(10, 29, 21), "║ Converting A To B ║");
  EXPECT_EQ(ui.held().size(), 0u);
  EXPECT_EQ(s.clock.elapsed_ms(), 0) << "nothing waited";
}

TEST_F(ToolkitTest, SixArgumentNoticeIsTakenAwayAgain) {
  fill_background();
  std::string before = s.screen.save_all();
  EXPECT_EQ(text_of(ui.POPONE({.text = "Busy", .row = 13, .shadow = SHADOW, .color = MENUCOLOR, .hold = "errhold"})), "");
  EXPECT_EQ(s.screen.save_all(), before);
}

// Expected corners, borders included: bottom is top + items + 1 and right is left + width + 1. The
// tops fit (22 - items) / 2 rounded down, giving 9 for 3 items and 6 for both 9 and 10; left is
// (80 - width) / 2, also rounded down.
struct MenuBox {
  int items, width, top, left, bottom, right;
};

TEST_F(ToolkitTest, PopmenuBoxGeometry) {
  for (MenuBox m : {MenuBox{3, 23, 9, 28, 13, 52}, MenuBox{9, 24, 6, 28, 16, 53}, MenuBox{10, 24, 6, 28, 17, 53}}) {
    std::vector<std::string> items;
    for (int i = 0; i < m.items; ++i) items.push_back(std::string(std::size_t(m.width), char('A' + i)));
    std::string seen_top, seen_bottom, first_item, last_item;
    // The menu is looked at while it waits. The handler holds references to locals of this pass,
    // so F1 must not be queued once the pass is over; the next pass binds it anew.
    s.keyboard.bind(kF1, [&](const rt::HotKeyCall&) {
      seen_top = at(m.top, m.left, 1) + at(m.top, m.right, 1);
      seen_bottom = at(m.bottom, m.left, 1) + at(m.bottom, m.right, 1);
      first_item = at(m.top + 1, m.left + 1, m.width);
      last_item = at(m.top + m.items, m.left + 1, m.width);
    });
    s.terminal.type({kF1, kEnter});
    EXPECT_EQ(ui.POPMENU(items, SHADOW, MENUCOLOR, "mainhold"), 1);
    EXPECT_EQ(seen_top, "╔╗") << m.items;
    EXPECT_EQ(seen_bottom, "╚╝") << m.items;
    EXPECT_EQ(first_item, items.front());
    EXPECT_EQ(last_item, items.back());
  }
}

TEST_F(ToolkitTest, PopmenuChoiceValueAndRestoredScreen) {
  fill_background();
  s.screen.set_color(MAINCOLOR);
  std::string before = s.screen.save_all();
  std::vector<std::string> items = {"   Find A Code         ", "   View All Codes      ", "   QUIT                "};
  std::optional<int> highlighted;
  // `ret_val` gives the highlighted item only while the menu waits, hence the reading from inside
  // a hot key.
  s.keyboard.bind(kF1, [&](const rt::HotKeyCall&) { highlighted = ui.ret_val(); });
  s.terminal.type({kDown, kDown, kF1, kEnter});
  EXPECT_EQ(ui.POPMENU(items, SHADOW, MENUCOLOR, "mainhold"), 3);
  EXPECT_EQ(highlighted, 3);
  EXPECT_EQ(ui.value(), 3);
  EXPECT_EQ(ui.ret_val(), std::nullopt) << "no menu waits any more";
  EXPECT_EQ(s.screen.save_all(), before);
  EXPECT_EQ(s.screen.color(), MAINCOLOR);

  // Esc yields 0 wherever the highlight stands, and `value` follows it, replacing the 3 of the
  // earlier choice.
  s.terminal.type({kUp, kEsc});
  EXPECT_EQ(ui.POPMENU(items, SHADOW, MENUCOLOR, "mainhold"), 0);
  EXPECT_EQ(ui.value(), 0);
  EXPECT_EQ(s.screen.save_all(), before);
}

// No key is queued: with "HOLD" the lines are just shown. Four lines of 32 columns put the window
// at rows 9 to 14 and columns 24 to 57, so the attribute block from column 55 takes in three
// window columns and two of shadow.
TEST_F(ToolkitTest, PopmenuMessageBoxStandsWithoutWaiting) {
  std::vector<std::string> lines(4, std::string(32, ' '));
  lines[1] = "      Frequency Manager         ";
  rt::Arg r = ui.POPMENU(lines, SHADOW, MENUCOLOR, "mainhold", {std::string("HOLD")});
  EXPECT_EQ(text_of(r), "");
  EXPECT_EQ(s.screen.dump(),
            "\n\n\n\n\n\n\n\n\n"
            "                        ╔════════════════════════════════╗\n"
            "                        ║                                ║\n"
            "                        ║      Frequency Manager         ║\n"
            "                        ║                                ║\n"
            "                        ║                                ║\n"
            "                        ╚════════════════════════════════╝");
  EXPECT_EQ(s.screen.attributes(13, 55, 15, 59),
            "70 70 70 00 00\n"
            "70 70 70 00 00\n"
            "00 00 00 00 00")
      << "window in N/W, its shadow in N/N";
  EXPECT_EQ(s.screen.attributes(15, 24, 15, 26), "07 07 00") << "the shadow row starts two columns in";
  EXPECT_NE(ui.held().find("mainhold"), nullptr) << "the entry stays for the next menu";
  EXPECT_EQ(s.screen.color(), MENUCOLOR);
}

TEST_F(ToolkitTest, PauseSoundsAndLeavesItsNotice) {
  // The key comes only after ten seconds, so a pause that gave up sooner would not leave 'x' as
  // the last key.
  s.terminal.type({'x'}, 10000);
  EXPECT_EQ(ui.PAUSE(0, MENUCOLOR, SHADOW), "");
  EXPECT_EQ(s.sound.tones(), (std::vector<rt::Tone>{{2000, 0.3}}));
  std::string notice = "Operation Successful... Press Any Key To Continue";
  // Same centring as the one-line boxes: 49 characters give (80 - 49) / 2 - 2 = 13, with the text
  // two columns further in.
  int left = (80 - int(notice.size())) / 2 - 2;
  EXPECT_EQ(at(10, left + 2, int(notice.size())), notice);
  EXPECT_EQ(at(9, left, 1), "╔");
  EXPECT_EQ(s.keyboard.last_key(), 'x');
}

}  // namespace
}  // namespace kelv::ui
