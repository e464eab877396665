/*
 * Checks the text screen from its character set up to the frames it gives the terminal. Drawing
 * changes cells that each hold a character and a colour, and save and restore copy rectangles of
 * them. Nothing reaches the terminal until refresh, which presents a frame only if something
 * changed.
 */
#include <gtest/gtest.h>

#include "runtime/screen/cp437.hpp"
#include "support/headless_services.hpp"

namespace kelv::rt {
namespace {

TEST(ScreenCp437, EveryByteHasItsOwnCharacter) {
  // Going to Unicode and back must give the same byte, which fails if two bytes share a character.
  // Byte 0 is left out.
  for (int b = 1; b < 256; ++b) {
    auto back = cp437::from_unicode(cp437::to_unicode(std::uint8_t(b)));
    ASSERT_TRUE(back.has_value()) << b;
    EXPECT_EQ(*back, b);
  }
  EXPECT_EQ(cp437::to_utf8("\xC9\xCD\xBB\xBA\xBC\xC8\xB0\xB1\xB2\xDB"), "╔═╗║╝╚░▒▓█");
  EXPECT_EQ(cp437::to_utf8("\xDA\xC4\xBF\xB3\xD9\xC0"), "┌─┐│┘└");
  // The euro sign is not in the set and becomes a question mark. The expected literal is split
  // because "\x80a" would be read as one hex escape.
  EXPECT_EQ(cp437::from_utf8("Ça ½ €"), "\x80" "a \xAB ?");
}

TEST(Screen, FramesSaysAndClipsInTheColourInForce) {
  test::HeadlessServices s;
  s.screen.set_color("W+/B,GR+/N");
  s.screen.box(0, 0, 2, 5, BoxStyle::Double);
  s.screen.box(3, 0, 5, 5, BoxStyle::Single);
  s.screen.say(1, 1, "abcd");
  s.screen.say(24, 78, "xyz");  // runs off the screen
  std::string frames = "╔════╗\n║abcd║\n╚════╝\n┌────┐\n│    │\n└────┘\n";
  EXPECT_EQ(s.screen.dump().substr(0, frames.size()), frames);
  EXPECT_EQ(s.text(24, 78, 2), "xy");
  EXPECT_EQ(s.attr(0, 0), 0x1F);
  EXPECT_EQ(s.attr(1, 2), 0x1F);
  EXPECT_EQ(s.attr(6, 0), 0x07) << "untouched cells keep the start-up blank";
}

TEST(Screen, RestoresWhatItSaved) {
  test::HeadlessServices s;
  s.screen.say(5, 10, "hello", 0x4E);
  std::string image = s.screen.save(4, 9, 6, 16);
  std::string whole = s.screen.save_all();
  // Rows 4 to 6 are 3, columns 9 to 16 are 8, and each cell takes two bytes: 48 in all.
  EXPECT_EQ(image.size(), 3u * 8 * 2);
  s.screen.clear_all();
  s.screen.restore(4, 9, 6, 16, image);
  EXPECT_EQ(s.text(5, 10, 5), "hello");
  EXPECT_EQ(s.attr(5, 12), 0x4E);
  EXPECT_EQ(s.screen.save_all(), whole);
}

TEST(Screen, RefreshHandsChangedCellsToTheTerminal) {
  test::HeadlessServices s;
  s.screen.refresh();
  int frames = s.terminal.frames();
  s.screen.refresh();
  EXPECT_EQ(s.terminal.frames(), frames) << "nothing changed, nothing presented";
  s.screen.say(2, 3, "\xC9\xCD");
  s.screen.set_cursor(7, 8);
  s.screen.show_cursor(true);
  s.screen.refresh();
  const auto& frame = std::get<TextFrame>(s.terminal.last_frame());
  EXPECT_EQ(frame.cursor_row, 7);
  EXPECT_EQ(frame.cursor_col, 8);
  EXPECT_TRUE(frame.cursor_visible);
  EXPECT_EQ(s.terminal.text(), "\n\n   ╔═");
}

}  // namespace
}  // namespace kelv::rt
