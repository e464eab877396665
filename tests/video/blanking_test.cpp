/*
 * Switches the picture off and on with VIDEO and checks it in the emulated registers, the logged
 * bus events and the captured frame. The way depends on the adapter: a bit in the mode control
 * port for Mono, CGA and Hercules, the screen-off bit of the sequencer for VGA, and a black
 * palette for EGA. On VGA and EGA, "off" also keeps the cursor, which "on" puts back. Events are
 * cleared after the set-up so that only the traffic of VIDEO itself is counted.
 */
#include <gtest/gtest.h>

#include "machine.hpp"
#include "video/display_frame.hpp"

namespace kelv::video::test {
namespace {

using pc::AdapterKind;
using pc::BusEvent;

// Two calls of interrupt 10h: function 2 takes the position in DX, function 1 the shape in CX. Row
// 12, column 40 becomes 0x0C28.
void put_cursor(Machine& m, std::uint8_t row, std::uint8_t column, std::uint16_t shape) {
  pc::Registers r;
  r.ax = 0x0200;
  r.dx = static_cast<std::uint16_t>((row << 8) | column);
  m.pc.int10(r);
  r.ax = 0x0100;
  r.cx = shape;
  m.pc.int10(r);
}

std::uint16_t cursor_position(const Machine& m) { return m.pc.bda_word(pc::bda::kCursorPositions); }

TEST(Blanking, MonoAndCgaToggleVideoEnableInTheModeControlPort) {
  struct Case {
    AdapterKind kind;
    std::uint8_t mode;
    std::uint16_t port;
  };
  for (const Case& c : {Case{AdapterKind::Cga, 3, 0x3D8}, Case{AdapterKind::Mda, 7, 0x3B8},
                        Case{AdapterKind::Hercules, 7, 0x3B8}}) {
    SCOPED_TRACE(pc::to_string(c.kind));
    Machine m(c.kind);
    m.bios_mode(c.mode);
    // The BIOS data area holds a copy of the value last set in the port. VIDEO must leave it as it
    // is: both expected writes are built from it, so a copy of 0x29 gives 0x21 for off and 0x29
    // for on.
    const std::uint8_t copy = m.pc.bda_byte(pc::bda::kModeControl);
    m.pc.clear_events();
    VIDEO(m.video, {txt("OFF")});
    EXPECT_EQ(m.pc.writes(), (std::vector<BusEvent>{{BusEvent::Kind::Out, c.port, static_cast<std::uint8_t>(copy & ~8)}}));
    EXPECT_EQ(m.pc.bda_byte(pc::bda::kModeControl), copy);
    EXPECT_EQ(capture_frame(m.pc).kind, DisplayFrame::Kind::Blank);
    m.pc.clear_events();
    VIDEO(m.video, {txt("On")});
    EXPECT_EQ(m.pc.writes(), (std::vector<BusEvent>{{BusEvent::Kind::Out, c.port, static_cast<std::uint8_t>(copy | 8)}}));
    EXPECT_EQ(capture_frame(m.pc).kind, DisplayFrame::Kind::Text);
  }
}

TEST(Blanking, VgaSetsAndClearsScreenOffAndPutsTheCursorBack) {
  Machine m(AdapterKind::Vga);
  put_cursor(m, 12, 40, 0x0407);
  const std::uint8_t clocking = m.pc.registers().sequencer[1];
  int told_row = -1, told_column = -1;
  // Whoever keeps a cursor position of their own learns through this call that "on" has moved the
  // cursor.
  m.video.cursor_moved = [&](int row, int column) {
    told_row = row;
    told_column = column;
  };
  VIDEO(m.video, {txt("off")});
  EXPECT_EQ(m.pc.registers().sequencer[1], clocking | 0x20);
  EXPECT_EQ(capture_frame(m.pc).kind, DisplayFrame::Kind::Blank);
  // Moves and hides the cursor while the screen is dark, to show that "on" goes back to the state
  // kept by "off" and not to the latest one.
  put_cursor(m, 0, 0, 0x2020);
  VIDEO(m.video, {txt("ON")});
  EXPECT_EQ(m.pc.registers().sequencer[1], clocking);
  EXPECT_EQ(cursor_position(m), (12 << 8) | 40);
  EXPECT_EQ(m.cursor_shape(), 0x0407);
  EXPECT_EQ(told_row, 12);
  EXPECT_EQ(told_column, 40);
}

TEST(Blanking, EgaBlacksOutThePaletteAndKeepsTheText) {
  Machine m(AdapterKind::Ega);
  put_cursor(m, 5, 6, 0x0007);
  m.pc.write_word({0xB800, 0}, 0x1E41);
  // Offset 4094 is the last word of the 4096-byte page, past the 4000 bytes that 80x25 cells fill,
  // so the unseen rest must survive too.
  m.pc.write_word({0xB800, 4094}, 0x1E5A);
  const auto palette = m.pc.registers().attribute;
  // Memory is compared with this starting point, which shows whether the working memory was given
  // back.
  const std::uint32_t heap_before = m.pc.allocated_bytes();

  VIDEO(m.video, {txt("off")});
  EXPECT_TRUE(m.video.blanking.blanked);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m.pc.registers().attribute[i], 0) << i;
  EXPECT_EQ(m.pc.read_word({0xB800, 0}), 0x1E41);
  EXPECT_EQ(m.pc.read_word({0xB800, 4094}), 0x1E5A);
  EXPECT_EQ(m.pc.bda_word(pc::bda::kEgaSavePointer + 2), 0xC000);  // the BIOS's table again
  EXPECT_EQ(capture_frame(m.pc).kind, DisplayFrame::Kind::Blank);
  // Only the library's static area stays taken.
  EXPECT_LT(m.pc.allocated_bytes() - heap_before, 256u);

  // A second "off" while blank leaves the screen alone but keeps the cursor anew.
  put_cursor(m, 7, 8, 0x0007);
  // A changed cell would be lost if the second "off" went through the whole blanking again.
  m.pc.write_word({0xB800, 0}, 0x1E42);
  m.pc.clear_events();
  VIDEO(m.video, {txt("OFF")});
  EXPECT_EQ(m.pc.read_word({0xB800, 0}), 0x1E42);
  EXPECT_TRUE(m.pc.writes().empty());
  EXPECT_EQ(m.video.blanking.cursor_row, 7);

  VIDEO(m.video, {txt("on")});
  EXPECT_FALSE(m.video.blanking.blanked);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m.pc.registers().attribute[i], palette[i]) << i;
  // The position kept by the second "off" counts, not (5, 6) from the first.
  EXPECT_EQ(cursor_position(m), (7 << 8) | 8);
  EXPECT_EQ(m.cursor_shape(), 0x0007);
}

TEST(Blanking, EgaOnWithoutOffDoesNothing) {
  Machine m(AdapterKind::Ega);
  put_cursor(m, 3, 4, 0x0607);
  m.pc.clear_events();
  VIDEO(m.video, {txt("on")});
  // This looks at the whole event log, not just the writes, so "on" must return before it touches
  // the machine.
  EXPECT_TRUE(m.pc.events().empty());
  EXPECT_EQ(cursor_position(m), (3 << 8) | 4);
}

TEST(Blanking, EgaWithoutMemoryLeavesTheScreenAsItWas) {
  Machine m(AdapterKind::Ega);
  // Blanking an EGA needs working memory, and 1024 bytes are too few. The call then gives up
  // before changing the palette and leaves the blanked flag false, so a later "on" has nothing to
  // undo.
  m.pc.set_free_memory(1024);
  const auto palette = m.pc.registers().attribute;
  VIDEO(m.video, {txt("off")});
  EXPECT_FALSE(m.video.blanking.blanked);
  EXPECT_EQ(m.pc.registers().attribute, palette);
  EXPECT_LE(m.pc.allocated_bytes(), 64u);
}

TEST(Blanking, AnyOtherArgumentDoesNothing) {
  // The word must match in full and be the sole argument: a shorter or longer word, a number or a
  // second argument is ignored without an error.
  const Args calls[] = {{}, {txt("")}, {txt("of")}, {txt("onn")}, {num(0)}, {txt("on"), txt("on")}};
  for (const auto& args : calls) {
    Machine m(AdapterKind::Vga);
    m.pc.clear_events();
    EXPECT_EQ(VIDEO(m.video, args), Result{Empty{}});
    EXPECT_TRUE(m.pc.events().empty());
  }
}

}  // namespace
}  // namespace kelv::video::test
