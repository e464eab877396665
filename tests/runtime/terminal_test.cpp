#include <gtest/gtest.h>

#include <utility>

#include "runtime/screen/color.hpp"
#include "runtime/terminal/half_blocks.hpp"
#include "runtime/terminal/terminal_colors.hpp"
#include "support/headless_services.hpp"

namespace kelv::rt {
namespace {

TEST(TerminalColors, PcAttributesAsTerminalStyles) {
  struct Case {
    std::uint8_t attr;
    StyleMode mode;
    CellStyle style;
  } cases[] = {
      {0x1F, StyleMode::Colour, {15, 4}},                  // bright white on blue
      {0x0E, StyleMode::Colour, {11, 0}},                  // yellow (bright brown)
      {0x43, StyleMode::Colour, {6, 1}},                   // cyan on red
      {0x1F, StyleMode::NoColour, {7, 0, true, false, true}},  // W+/B: a panel, bold in reverse
      {0x70, StyleMode::NoColour, {7, 0, false, false, true}},
      {0x0E, StyleMode::NoColour, {7, 0, true}},
      {0x01, StyleMode::Monochrome, {7, 0, false, true}},  // underline
      {0x09, StyleMode::Monochrome, {7, 0, true, true}},
      {0x70, StyleMode::Monochrome, {7, 0, false, false, true}},
      {0x00, StyleMode::Monochrome, {7, 0, false, false, false, false, true}},
      {0x87, StyleMode::Monochrome, {7, 0, false, false, false, true}},
  };
  for (const auto& c : cases) EXPECT_EQ(cell_style(c.attr, c.mode), c.style) << int(c.attr);
}

// Without colour, every two attributes the program draws side by side stay apart: each
// scheme's light bar against its panel, a box against the work area, the main frame
// against the work area, a shadow against what it falls on.
TEST(TerminalColors, WithoutColourNeighboursStayApart) {
  const std::pair<const char*, const char*> neighbours[] = {
      {"W+/R", "GR+/N"}, {"W+/B", "GR+/N"}, {"W+/R", "N/W"},  // the colour schemes' bars
      {"N/W", "W/N"},    {"W/N", "N/W"},                      // the monochrome ones
      {"W+/B", "W+/N"},  {"W+/R", "W+/N"}, {"N/N", "W+/N"},  // boxes, frames, shadow
  };
  for (auto [a, b] : neighbours)
    EXPECT_NE(cell_style(parse_color_pair(a), StyleMode::NoColour), cell_style(parse_color_pair(b), StyleMode::NoColour))
        << a << " against " << b;
}

TEST(TerminalColors, NearestColours) {
  EXPECT_EQ(nearest_256(0xFF0000), 196);
  EXPECT_EQ(nearest_256(0xCD0000), 1) << "an exact standard colour wins";
  EXPECT_EQ(nearest_256(0x5F87AF), 16 + 36 * 1 + 6 * 2 + 3);
  EXPECT_EQ(nearest_256(0x808080), 244);
  EXPECT_EQ(nearest_ansi(0x0000AA, 16), 4);
  EXPECT_EQ(nearest_ansi(0xFFFF55, 16), 11);
  EXPECT_EQ(nearest_ansi(0xFFFF55, 8), 3);
}

TEST(TerminalHalfBlocks, PictureScaledToTheCells) {
  PixelFrame p{320, 200, std::vector<std::uint32_t>(320 * 200, 0)};
  auto at = [&](int x, int y) -> std::uint32_t& { return p.rgb[std::size_t(y * 320 + x)]; };
  at(0, 0) = 0xFF0000;
  at(0, 4) = 0x00FF00;
  at(316, 196) = 0x0000FF;
  auto cells = half_blocks(p, 80, 25);
  ASSERT_EQ(cells.size(), 80u * 25);
  EXPECT_EQ(cells[0], (HalfBlock{0xFF0000, 0x00FF00}));
  EXPECT_EQ(cells[24 * 80 + 79].bottom, 0x0000FFu);
  EXPECT_EQ(cells[1], HalfBlock{});

  PixelFrame damaged{320, 200, {}};
  EXPECT_EQ(half_blocks(damaged, 2, 2), std::vector<HalfBlock>(4)) << "missing pixels show black";
}

TEST(TerminalHeadless, KeepsTheLastFrameOfAnyKind) {
  test::HeadlessServices s;
  s.terminal.present(PixelFrame{2, 1, {0x123456, 0x654321}});
  EXPECT_EQ(std::get<PixelFrame>(s.terminal.last_frame()).rgb[1], 0x654321u);
  EXPECT_EQ(s.terminal.text(), "");
  s.terminal.present(BlankFrame{});
  EXPECT_TRUE(std::holds_alternative<BlankFrame>(s.terminal.last_frame()));
  s.screen.repaint();
  EXPECT_TRUE(std::holds_alternative<TextFrame>(s.terminal.last_frame()));
}

}  // namespace
}  // namespace kelv::rt
