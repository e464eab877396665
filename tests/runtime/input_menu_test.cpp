/*
 * Feeds scripted keys to the prompt menu and the pick list, then checks the number returned and
 * the text and colours painted. Keys go to the terminal before each run, which takes them until
 * one ends it. Both services return the chosen item counted from 1, or 0 when left without a
 * choice.
 */
#include <gtest/gtest.h>

#include "runtime/keyboard/key_codes.hpp"
#include "support/headless_services.hpp"

namespace kelv::rt {
namespace {

using namespace key;

struct Bar : ::testing::Test {
  test::HeadlessServices s;
  int choice = 1;
  void prompts() {
    // The first pair paints idle prompts (0x1F), the second the bar (0x0E).
    s.screen.set_color("W+/B,GR+/N");
    s.menu.prompt(1, 2, "  Search  ");
    s.menu.prompt(1, 14, "  Codes  ");
    s.menu.prompt(1, 25, "  Quit  ");
  }
};

TEST_F(Bar, ArrowsMoveTheBarAndWrap) {
  prompts();
  // Left from prompt 1 wraps round to 3, which Enter chooses.
  s.terminal.type({kLeft, kEnter});
  EXPECT_EQ(s.menu.run(choice, "MAINMENU"), 3) << "wrap is on";
  EXPECT_EQ(choice, 3);
  EXPECT_EQ(s.attr(1, 25), 0x0E) << "the chosen prompt keeps the bar";
  EXPECT_EQ(s.attr(1, 2), 0x1F);

  s.modes.wrap = false;
  prompts();
  s.terminal.type({kUp, kDown, kDown, kDown, kEnter});
  EXPECT_EQ(s.menu.run(choice = 1, "MAINMENU"), 3);
  prompts();
  // With wrap on, Up from 1 would land on 3, so the 1 shows that the bar stayed.
  s.terminal.type({kUp, kEnter});
  EXPECT_EQ(s.menu.run(choice = 1, "MAINMENU"), 1) << "without wrap the bar stops at the ends";
  for (int ends : {kPgUp, kPgDn}) {
    prompts();
    s.terminal.type({kDown, ends});
    EXPECT_EQ(s.menu.run(choice = 1, "MAINMENU"), 2) << "PgUp and PgDn choose like Enter";
  }
}

TEST_F(Bar, EscGivesZeroAndHotKeysReadTheHighlightedNumber) {
  prompts();
  std::vector<int> seen;
  // The handler reads choice while run is still going: run must store each new highlight there
  // before it calls a hot key. Here that gives 2, then 3, and Esc sets 0.
  s.keyboard.bind(kF1, [&](const HotKeyCall& c) {
    EXPECT_EQ(c.procedure, "POPMENU");
    seen.push_back(choice);
  });
  s.terminal.type({kDown, kF1, kDown, kF1, kEsc});
  EXPECT_EQ(s.menu.run(choice, "POPMENU", "RET_VAL"), 0);
  EXPECT_EQ(seen, (std::vector<int>{2, 3}));
  EXPECT_EQ(choice, 0);
}

TEST(PickList, ScrollsAndChooses) {
  test::HeadlessServices s;
  s.screen.set_color("W/N,N/W");
  std::vector<std::string> names;
  for (int i = 1; i <= 12; ++i) names.push_back("FILE" + std::to_string(i) + ".MDF");
  // Rows 7 to 11 show five names. PgDn from item 1 brings FILE6 to row 7, and Down moves to FILE7
  // on row 8.
  s.terminal.type({kPgDn, kDown, kEnter});
  EXPECT_EQ(s.picks.run(7, 34, 11, 46, names, "POPDIR"), 7);
  EXPECT_EQ(s.text(7, 34, 13), "FILE6.MDF    ") << "PgDn scrolled the list by a page";
  EXPECT_EQ(s.text(8, 34, 13), "FILE7.MDF    ");
  EXPECT_EQ(s.attr(8, 34), 0x70);
  EXPECT_EQ(s.attr(7, 34), 0x07);

  s.terminal.type({'f', 'F', kEnd, kEsc});
  EXPECT_EQ(s.picks.run(7, 34, 11, 46, names, "POPDIR"), 0);
  EXPECT_EQ(s.text(11, 34, 13), "FILE12.MDF   ");
  // The bar starts on item 1, and every name begins with F, so two letters lead to 2 and then 3.
  s.terminal.type({'F', 'F', kEnter});
  EXPECT_EQ(s.picks.run(7, 34, 11, 46, names, "POPDIR"), 3) << "a letter goes to the next item";
  s.terminal.type({kRight});
  EXPECT_EQ(s.picks.run(7, 34, 11, 46, names, "POPDIR"), 0);
  // PgDn and Down stand on item 7 with items 6 to 10 shown.
  s.terminal.type({kPgDn, kDown, kCtrlHome, kEnter});
  EXPECT_EQ(s.picks.run(7, 34, 11, 46, names, "POPDIR"), 6) << "Ctrl-Home: the first item shown";
  s.terminal.type({kPgDn, kDown, kCtrlEnd, kEnter});
  EXPECT_EQ(s.picks.run(7, 34, 11, 46, names, "POPDIR"), 10) << "Ctrl-End: the last item shown";
}

}  // namespace
}  // namespace kelv::rt
