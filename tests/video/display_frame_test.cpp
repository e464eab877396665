/*
 * Checks how capture_frame turns the adapter's memory and registers into a picture: cells with
 * attributes in text modes, 0xRRGGBB pixels in graphics modes. Each test sets a mode, writes to
 * video memory and looks at the matching cell or pixel.
 */
#include <gtest/gtest.h>

#include "machine.hpp"
#include "video/display_frame.hpp"

namespace kelv::video::test {
namespace {

using pc::AdapterKind;

TEST(DisplayFrame, TextModesShowCellsAndTheCursor) {
  for (auto [kind, segment] : {std::pair{AdapterKind::Mda, 0xB000}, std::pair{AdapterKind::Cga, 0xB800},
                               std::pair{AdapterKind::Vga, 0xB800}}) {
    SCOPED_TRACE(pc::to_string(kind));
    Machine m(kind);
    // The last cell lies at 2 * (24 * 80 + 79) = 3998; the low byte 0xC9 is the character, the
    // high byte 0x4F its attribute.
    m.pc.write_word({static_cast<std::uint16_t>(segment), 2 * (24 * 80 + 79)}, 0x4FC9);
    CURSOR(m.video, {txt("off")});
    const DisplayFrame f = capture_frame(m.pc);
    ASSERT_EQ(f.kind, DisplayFrame::Kind::Text);
    EXPECT_EQ(f.columns, 80);
    EXPECT_EQ(f.rows, 25);
    EXPECT_EQ(f.cell(24, 79), (TextCell{0xC9, 0x4F}));
    EXPECT_EQ(f.cell(0, 0), (TextCell{' ', 0x07}));
    EXPECT_FALSE(f.cursor_visible);
    EXPECT_EQ(f.monochrome, kind == AdapterKind::Mda);
  }
}

TEST(DisplayFrame, FortyColumnModeHasFortyColumns) {
  Machine m(AdapterKind::Cga);
  SWSETVMODE(m.video, {num(1)});
  EXPECT_EQ(capture_frame(m.pc).columns, 40);
}

TEST(DisplayFrame, PlanarPictureUsesThePaletteRegisters) {
  Machine m(AdapterKind::Ega);
  SWSETVMODE(m.video, {num(16)});
  // The top bit is the leftmost of eight pixels, so (1, 0) stays black.
  m.pc.write_byte({0xA000, 0}, 0x80);  // all enabled planes: colour 15 at (0, 0)
  const DisplayFrame f = capture_frame(m.pc);
  ASSERT_EQ(f.kind, DisplayFrame::Kind::Pixels);
  EXPECT_EQ(f.width, 640);
  EXPECT_EQ(f.height, 350);
  EXPECT_EQ(f.pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(f.pixel(1, 0), 0x000000u);
}

TEST(DisplayFrame, HerculesGraphicsShowsTheInterleavedPage) {
  Machine m(AdapterKind::Hercules);
  SWSETVMODE(m.video, {num(200)});
  // A line has 720 / 8 = 90 bytes; bit 0 of byte 89 is therefore pixel 719, the last one.
  m.pc.write_byte(line_address(m.video.current, 0, 347).plus(89), 0x01);
  const DisplayFrame f = capture_frame(m.pc);
  ASSERT_EQ(f.kind, DisplayFrame::Kind::Pixels);
  EXPECT_EQ(f.width, 720);
  EXPECT_NE(f.pixel(719, 347), 0u);
  EXPECT_EQ(f.pixel(718, 347), 0u);
}

TEST(DisplayFrame, VgaByteModeGoesThroughTheColourRegisters) {
  Machine m(AdapterKind::Vga);
  SWSETVMODE(m.video, {num(19)});
  // One byte is one pixel here, and lines are 320 long, so offset 325 is (5, 1).
  m.pc.write_byte({0xA000, 320 + 5}, 200);
  m.pc.out(0x3C8, 200);
  // The three writes are red, green and blue, in six bits each: 63 becomes 0xFF.
  for (std::uint8_t c : {63, 0, 63}) m.pc.out(0x3C9, c);
  EXPECT_EQ(capture_frame(m.pc).pixel(5, 1), 0xFF00FFu);
}

}  // namespace
}  // namespace kelv::video::test
