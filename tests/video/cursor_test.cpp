/*
 * Checks the forms of CURSOR: a keyword or two numbers set the shape, and no argument asks whether
 * the cursor shows. A shape is one word with the start line in the high byte and the end line in
 * the low byte, as the BIOS takes it. Arguments that fit no form give an empty result and leave
 * the shape alone.
 */
#include <gtest/gtest.h>

#include "machine.hpp"

namespace kelv::video::test {
namespace {

using pc::AdapterKind;

struct KeywordCase {
  const char* text;
  int bios_mode;
  std::uint16_t shape;  // the expected shape; 0xFFFF: left as it was
};

// Mode 7 has taller characters than mode 3, so the same keyword gives other lines: "std" is 6 to 7
// in mode 3 but 11 to 12 in mode 7. For "off" the start byte 0x20 hides the cursor in both. Case
// does not matter, but a trailing blank does.
TEST(Cursor, KeywordsSetTheShapeOfTheMode) {
  constexpr std::uint16_t kUnchanged = 0xFFFF;
  const KeywordCase cases[] = {
      {"STD", 3, 0x0607},  {"std", 7, 0x0B0C},   {"Off", 3, 0x2020},  {"off", 7, 0x2020},
      {"HALF", 3, 0x0407}, {"half", 7, 0x070C},  {"Full", 3, 0x0007}, {"full", 7, 0x000C},
      {"std ", 3, kUnchanged}, {"of", 3, kUnchanged}, {"offx", 3, kUnchanged}, {"", 3, kUnchanged},
      {"block", 3, kUnchanged},
  };
  for (const auto& c : cases) {
    Machine m(AdapterKind::Vga);
    m.bios_mode(static_cast<std::uint8_t>(c.bios_mode));
    pc::Registers r;
    r.ax = 0x0100;
    r.cx = 0x0102;  // an odd shape to see whether anything changed it
    m.pc.int10(r);
    std::string text = c.text;
    EXPECT_EQ(CURSOR(m.video, {txt(text)}), Result{Empty{}});
    EXPECT_EQ(m.cursor_shape(), c.shape == kUnchanged ? 0x0102 : c.shape) << '"' << c.text << "\" mode " << c.bios_mode;
  }
}

TEST(Cursor, NoArgumentTellsWhetherTheCursorShows) {
  Machine m(AdapterKind::Cga);
  EXPECT_EQ(CURSOR(m.video, {}), Result{true});
  CURSOR(m.video, {txt("Off")});
  EXPECT_EQ(CURSOR(m.video, {}), Result{false});
  CURSOR(m.video, {txt("std")});
  EXPECT_EQ(CURSOR(m.video, {}), Result{true});
}

TEST(Cursor, TwoNumbersSetStartAndEndLine) {
  Machine m(AdapterKind::Mda);
  CURSOR(m.video, {num(0), num(13)});
  EXPECT_EQ(m.cursor_shape(), 0x000D);
  CURSOR(m.video, {num(0x105), num(0x206)});  // only the low bytes count
  EXPECT_EQ(m.cursor_shape(), 0x0506);
}

TEST(Cursor, OtherArgumentsChangeNothing) {
  const Args calls[] = {
      {num(1), txt("x")}, {txt("x"), num(1)}, {num(5)}, {true}, {num(1), num(2), num(3)}, {txt("std"), txt("std")},
  };
  // A fresh machine each time keeps one call from hiding the effect of another.
  for (const auto& args : calls) {
    Machine m(AdapterKind::Vga);
    const std::uint16_t before = m.cursor_shape();
    EXPECT_EQ(CURSOR(m.video, args), Result{Empty{}});
    EXPECT_EQ(m.cursor_shape(), before);
  }
}

}  // namespace
}  // namespace kelv::video::test
