// The main screen, its status line, the menu bar and the quit menu.
#include <fstream>
#include <regex>
#include <sstream>

#include "runtime/keyboard/key_codes.hpp"
#include "shell_fixture.hpp"

namespace kelv::app {
namespace {

using rt::key::kEnter;
using rt::key::kEsc;
using rt::key::kLeft;

// Holds what the screen looked like in the middle of a menu. A test queues F2 among its keys, runs
// MAINMENU to its end, and examines the stored picture afterwards.
struct MainMenuTest : ShellTest {
  // Binds F2 to take a picture of the screen while a menu waits.
  void snapshot_on_f2() {
    app.keyboard.bind(kF2, [this](const rt::HotKeyCall& call) {
      waiting = call.procedure;
      // shot is the screen as the program holds it and shown is the text on the terminal, so
      // comparing the two reveals drawing that was never sent.
      shot = app.screen.dump();
      shown = t.terminal.text();
      first_line = row(10);
      menu_screen = app.vars.get("SCREEN").as_text();
    });
  }
  // From the menu bar's first prompt to the quit menu.
  static std::vector<int> to_quit_menu() { return {kLeft, kEnter}; }
  // Filled when F2 is read and empty until then; a second F2 overwrites them. first_line is screen
  // row 10.
  std::string waiting, shot, shown, first_line, menu_screen;
};

std::string golden(const std::string& name) {
  std::ifstream in(std::string(KELV_SOURCE_DIR) + "/tests/app/golden/" + name);
  std::stringstream s;
  s << in.rdbuf();
  // Trailing newlines are dropped below, so it does not matter how the golden file ends. A file
  // that cannot be opened gives an empty text, and the comparison fails.
  std::string text = s.str();
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

TEST_F(MainMenuTest, MainScreenMatchesItsGoldenDump) {
  start();
  snapshot_on_f2();
  // The whole visit is queued in advance: F2 on the bar, the way to the quit menu, then Enter on
  // Quit so that MAINMENU returns.
  t.terminal.type({kF2});
  t.terminal.type(to_quit_menu());
  t.terminal.type({kEnter});
  MAINMENU(app);
  EXPECT_EQ(waiting, "MAINMENU");
  // The free space differs from machine to machine, so its digits are replaced by a fixed mark
  // before comparing.
  EXPECT_EQ(std::regex_replace(shot, std::regex("║  [0-9]+ Bytes"), "║  <digits> Bytes"), golden("main_screen.txt"));
  EXPECT_EQ(shown, shot) << "the display, blanked while drawing, shows the screen again";
  EXPECT_EQ(app.menu_state.banner, "Kelvara! Pro v3.55");
  EXPECT_EQ(app.menu_state.screen, "kelvscrn");
  // 19 rows of 80 cells, each a character and an attribute: 3040 bytes.
  EXPECT_EQ(app.menu_state.fill_scrn.size(), 19u * 80 * 2);
  EXPECT_EQ(menu_screen, "kelvscrn") << "SCREEN is visible while the menu runs";
  EXPECT_EQ(app.vars.type("SCREEN"), rt::ValueType::Undefined) << "and only then";
  EXPECT_EQ(app.screen.at(5, 1).attr, 0x0F) << "work area in W+/N";
  // MAINCOLOR starts with W+/R, bright white on red, which is attribute 0x4F.
  EXPECT_EQ(app.screen.at(1, 0).attr, 0x4F) << "menu bar row in MAINCOLOR";
}

TEST_F(MainMenuTest, HelpLineOnlyWithTheHelpTable) {
  start();
  app.g.help_found = true;
  snapshot_on_f2();
  t.terminal.type({kF2});
  t.terminal.type(to_quit_menu());
  t.terminal.type({kEnter});
  MAINMENU(app);
  std::istringstream lines(shot);
  std::string line;
  // Reads 22 lines, rows 0 to 21, and leaves the last of them in line.
  for (int i = 0; i <= 21; ++i) std::getline(lines, line);
  EXPECT_NE(line.find("═ F1 For Help ═"), std::string::npos) << line;
  // Centred on all 13 characters it would start at (80 - 13) / 2 = 33; leaving a blank out of the
  // length moves it to 34.
  EXPECT_EQ(cells(21, 34, 13), " F1 For Help ") << "centred on its trimmed length";
}

TEST_F(MainMenuTest, StatusLineColumns) {
  start();
  app.screen.clear_all();
  app.menu_state.banner = "Kelvara! Pro v3.55";
  // Names of different lengths, one padded with blanks, show that the right edge stays put.
  for (std::string inuse : {"KELV.MDF", "A.MDF", "POLICE.MDF  "}) {
    app.g.inuse = inuse;
    // A colour that the status line does not use, so a call that failed to restore it would be
    // noticed.
    const std::string before = app.screen.set_color("GR+/B");
    ctx::MAIN_UPDAT(app);
    EXPECT_EQ(app.screen.color(), "GR+/B") << "the colour is left as found";
    app.screen.set_color(before);
    std::string name = inuse.substr(0, inuse.find_last_not_of(' ') + 1);
    // POLICE.MDF without its blanks has 10 characters and takes columns 67 to 76.
    EXPECT_EQ(cells(23, 77 - int(name.size()), int(name.size())), name) << "ends at column 76";
    EXPECT_EQ(cells(23, 31, 18), "Kelvara! Pro v3.55");
    // The free space of a shared disk moves; its form does not.
    std::string status = cells(23, 3, 40);
    EXPECT_TRUE(std::regex_search(status, std::regex("^[0-9]+ Bytes "))) << status;
    EXPECT_EQ(ctx::DISKROOM(app).find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(app.screen.at(23, 3).attr, 0x4F);
  }
  EXPECT_EQ(cells(23, 0, 1), " ") << "column 0 is not cleared";
}

TEST_F(MainMenuTest, EscOnTheBarDoesNothingAndUnavailableMenusSoundTheLowTone) {
  start();
  snapshot_on_f2();
  // Esc, then Enter on each of the four menus (Esc leaves the Print and File menus), then
  // F2 to look, then quit.
  t.terminal.type({kEsc, kEnter, rt::key::kRight, kEnter, rt::key::kRight, kEnter, kEsc, rt::key::kRight, kEnter, kEsc,
                   kF2});
  // Right goes from File to Quit; the first Enter opens its menu and the second picks Quit, on
  // which the menu opens.
  t.terminal.type(std::vector<int>{rt::key::kRight, kEnter, kEnter});
  MAINMENU(app);
  // Comparing the full list also rules out tones from Esc or from the Print and File menus.
  std::vector<rt::Tone> low(2, rt::Tone{200, 3});
  EXPECT_EQ(app.sound.tones(), low) << "one low tone each for Search and Code without their tables, none for Esc";
  EXPECT_FALSE(app.keyboard.is_bound(kEsc)) << "Esc is unbound once the bar is left";
  EXPECT_NE(shot.find("For The Demanding Listener"), std::string::npos) << "back on the bar with its banner";
}

TEST_F(MainMenuTest, QuitMenuEscAndResumeGoBackQuitReturns) {
  start();
  snapshot_on_f2();
  t.terminal.type(to_quit_menu());
  // F2 is read while the quit menu waits, so the procedure recorded is POPMENU and not MAINMENU.
  t.terminal.type({kF2, kEsc});                     // the quit menu, then Esc
  // Needs no Left, because the bar still stands on Quit. Up from the first item wraps to the last,
  // Resume.
  t.terminal.type({kEnter, rt::key::kUp, kEnter});  // the bar stays on Quit; Resume by wrapping up
  t.terminal.type({kEnter, kEnter});                // Quit
  MAINMENU(app);
  EXPECT_EQ(waiting, "POPMENU");
  EXPECT_NE(first_line.find("░║   Quit     ║  ░"), std::string::npos) << first_line;
  EXPECT_EQ(app.g.helpword, "QUIT");
  // No key may be left over: a menu that had returned too early would leave some unread.
  EXPECT_EQ(t.terminal.keys_left(), 0u);
  EXPECT_TRUE(app.sound.tones().empty());
}

}  // namespace
}  // namespace kelv::app

namespace kelv::app {
namespace {

// This namespace block continues the unnamed one above in the same source file, which is why the
// fixture can be used here.
TEST_F(MainMenuTest, DiskFullSoundsTheLowToneAndLeavesItsBox) {
  start();
  ctx::DISKFULL(app);
  EXPECT_EQ(app.sound.tones(), std::vector<rt::Tone>{(rt::Tone{200, 3})});
  EXPECT_NE(row(10).find("Disk Full"), std::string::npos) << "the box stays until the caller repaints";
  // MENUCOLOR starts with W+/B, bright white on blue, which is attribute 0x1F.
  EXPECT_EQ(app.screen.at(10, 40).attr, 0x1F) << "in MENUCOLOR";
}

}  // namespace
}  // namespace kelv::app
