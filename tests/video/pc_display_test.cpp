/*
 * Runs the screen, the display and an emulated card together and checks that the terminal shows
 * what the card holds. Text given to the screen reaches card memory and the terminal at refresh.
 * Library calls such as VIDEO and SWSETVMODE work on the card directly, and display.show() then
 * brings the terminal up to date.
 */
#include "video/pc_display.hpp"

#include <gtest/gtest.h>

#include "machine.hpp"
#include "runtime/clock/virtual_clock.hpp"
#include "runtime/screen/screen.hpp"
#include "runtime/terminal/headless_terminal.hpp"

namespace kelv::video::test {
namespace {

// Members are built in declaration order and the later ones are made from the earlier: clock
// before terminal, card and terminal before display, display before screen. Keep that order.
struct Shown {
  explicit Shown(pc::AdapterKind kind) : m(kind) {}
  Machine m;
  rt::VirtualClock clock;
  rt::HeadlessTerminal terminal{clock};
  PcDisplay display{m.pc, terminal};
  rt::Screen screen{display};
};

TEST(PcDisplay, TheTerminalShowsWhatTheCardShows) {
  Shown s(pc::AdapterKind::Vga);
  s.screen.say(2, 5, "Radio");
  s.screen.refresh();
  // Row 2, column 5 is cell 165; with a character and an attribute byte for each cell it starts at
  // offset 330.
  EXPECT_EQ(s.m.pc.read_byte({0xB800, 2 * (2 * 80 + 5)}), 'R');
  EXPECT_NE(s.terminal.text().find("Radio"), std::string::npos);

  VIDEO(s.m.video, {txt("OFF")});
  s.display.show();
  EXPECT_TRUE(std::holds_alternative<rt::BlankFrame>(s.terminal.last_frame()));
  // Drawing goes on while the video is off, and must appear once it is on again.
  s.screen.say(3, 0, "drawn while dark");
  s.screen.refresh();
  EXPECT_TRUE(std::holds_alternative<rt::BlankFrame>(s.terminal.last_frame()));
  VIDEO(s.m.video, {txt("ON")});
  s.display.show();
  EXPECT_NE(s.terminal.text().find("drawn while dark"), std::string::npos);
}

TEST(PcDisplay, MonochromeCardTakesTheTextAtB000) {
  Shown s(pc::AdapterKind::Mda);
  s.screen.say(0, 0, "Mono");
  s.screen.refresh();
  EXPECT_EQ(s.m.pc.read_byte({0xB000, 0}), 'M');
  ASSERT_TRUE(std::holds_alternative<rt::TextFrame>(s.terminal.last_frame()));
  EXPECT_TRUE(std::get<rt::TextFrame>(s.terminal.last_frame()).monochrome);
}

TEST(PcDisplay, GraphicsModeShowsPixelsAndTheScreenTakesTheClearedCardBack) {
  Shown s(pc::AdapterKind::Cga);
  s.screen.say(0, 0, "title");
  s.screen.refresh();
  SWSETVMODE(s.m.video, {num(4)});
  s.display.show();
  ASSERT_TRUE(std::holds_alternative<rt::PixelFrame>(s.terminal.last_frame()));
  EXPECT_EQ(std::get<rt::PixelFrame>(s.terminal.last_frame()).width, 320);
  EXPECT_FALSE(s.display.card_text().has_value());

  SWSETVMODE(s.m.video, {num(3)});
  // The mode set wiped the card. The screen takes over that empty text, so the next refresh must
  // not bring the title back.
  s.screen.restore_all(s.display.card_text().value());
  s.screen.refresh();
  EXPECT_EQ(s.terminal.text().find("title"), std::string::npos);
}

TEST(PcDisplay, CursorShowAndHideGoThroughTheBiosWithoutUndoingTheLibrarysShape) {
  Shown s(pc::AdapterKind::Vga);
  s.screen.show_cursor(true);
  s.screen.set_cursor(4, 7);
  s.screen.refresh();
  EXPECT_EQ(CURSOR(s.m.video, {}), Result{true});
  EXPECT_EQ(s.m.cursor_shape(), 0x0607);
  EXPECT_EQ(s.m.pc.bda_word(pc::bda::kCursorPositions), (4 << 8) | 7);

  CURSOR(s.m.video, {txt("half")});
  s.screen.say(0, 0, "x");
  s.screen.refresh();
  EXPECT_EQ(s.m.cursor_shape(), 0x0407);

  s.screen.show_cursor(false);
  s.screen.refresh();
  EXPECT_EQ(CURSOR(s.m.video, {}), Result{false});
}

TEST(PcDisplay, AModeSwitchThatShowsTheCursorIsUndoneByTheNextScreenFrame) {
  Shown s(pc::AdapterKind::Vga);
  s.screen.set_cursor(5, 9);
  s.screen.say(0, 0, "hidden");
  s.screen.refresh();
  SWSETVMODE(s.m.video, {num(3)});  // the BIOS puts a visible cursor at (0, 0)
  ASSERT_EQ(CURSOR(s.m.video, {}), Result{true});
  // No show_cursor call was made, so this frame must hide the cursor and put it back at row 5,
  // column 9.
  s.screen.say(1, 0, "drawn after");
  s.screen.set_cursor(5, 9);
  s.screen.refresh();
  EXPECT_EQ(CURSOR(s.m.video, {}), Result{false});
  EXPECT_EQ(s.m.pc.bda_word(pc::bda::kCursorPositions), (5 << 8) | 9);
  EXPECT_FALSE(std::get<rt::TextFrame>(s.terminal.last_frame()).cursor_visible);
}

TEST(PcDisplay, HerculesGraphicsKeepsItsPictureUnderScreenFrames) {
  Shown s(pc::AdapterKind::Hercules);
  SWSETVMODE(s.m.video, {num(200)});
  s.m.pc.write_byte({0xB000, 0}, 0x80);  // the top left pixel
  // Written as text this would land on the picture byte at B000:0000.
  s.screen.say(0, 0, "text");
  s.screen.refresh();
  EXPECT_EQ(s.m.pc.read_byte({0xB000, 0}), 0x80);
  ASSERT_TRUE(std::holds_alternative<rt::PixelFrame>(s.terminal.last_frame()));
  EXPECT_FALSE(s.display.card_text().has_value());
}

}  // namespace
}  // namespace kelv::video::test
