/*
 * Checks how colour strings become attribute bytes, first one pair at a time and then as a
 * standard and enhanced pair laid over the colours already in force.
 */
#include <gtest/gtest.h>

#include "runtime/screen/color.hpp"

namespace kelv::rt {
namespace {

TEST(ScreenColor, PairsBecomePcAttributes) {
  struct Case {
    const char* pair;
    std::uint8_t attr;
  } cases[] = {
      {"W+/B", 0x1F}, {"GR+/N", 0x0E}, {"N/W", 0x70},   {"N/N", 0x00},  {"BG+/RB", 0x5B},
      {"W*/R", 0xC7}, {"w+/b", 0x1F},  {"U/N", 0x01},   {"I", 0x70},    {"X/X", 0x00},
      {"/B", 0x10},   {"W", 0x07},     {"R+*/G", 0xAC}, {"W/B+", 0x97},
  };
  // The low four bits are the foreground and the high four the background: in "W+/B", W is 7, +
  // adds 8 and B is 1, giving 0x1F. A * sets the top bit, as does a + after the slash, so "W/B+"
  // gives 0x97.
  for (const auto& c : cases) EXPECT_EQ(parse_color_pair(c.pair), c.attr) << c.pair;
}

TEST(ScreenColor, EmptyPairKeepsTheOneInForce) {
  ColorSpec base = parse_color("W+/B,GR+/N", ColorSpec{});
  EXPECT_EQ(base.standard(), 0x1F);
  EXPECT_EQ(base.enhanced(), 0x0E);
  EXPECT_EQ(base.text, "W+/B,GR+/N");

  ColorSpec only_enhanced = parse_color(",N/W", base);
  EXPECT_EQ(only_enhanced.standard(), 0x1F);
  EXPECT_EQ(only_enhanced.enhanced(), 0x70);
  // The merged colour reads back as a string that sets the same pairs again.
  ColorSpec again = parse_color(only_enhanced.text, ColorSpec{});
  EXPECT_EQ(again.attrs, only_enhanced.attrs);

  ColorSpec standard_only = parse_color("R/N", base);
  EXPECT_EQ(standard_only.standard(), 0x04);
  EXPECT_EQ(standard_only.enhanced(), 0x0E) << "a missing pair keeps the one in force";
}

}  // namespace
}  // namespace kelv::rt
