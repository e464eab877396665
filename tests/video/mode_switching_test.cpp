/*
 * Drives SWSETVMODE and the adapter detection against an emulated PC. Mode tests compare the
 * returned old mode, the library's record in video.current and the mode byte the BIOS keeps, which
 * agree except in Hercules graphics. Tests that need a machine build a fresh one, so no mode
 * carries over, and clear_events comes just before the step whose port writes are checked.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "machine.hpp"

namespace kelv::video::test {
namespace {

using pc::AdapterKind;

TEST(SetMode, ArgumentErrorsChangeNothing) {
  Machine m(AdapterKind::Vga);
  EXPECT_EQ(SWSETVMODE(m.video, {}), Result{-90L});
  EXPECT_EQ(SWSETVMODE(m.video, {num(4), num(4)}), Result{-90L});
  EXPECT_EQ(SWSETVMODE(m.video, {txt("3")}), Result{-93L});
  // A logical is refused with the same code as text.
  EXPECT_EQ(SWSETVMODE(m.video, {true}), Result{-93L});
  EXPECT_EQ(m.pc.bda_byte(pc::bda::kVideoMode), 3);
  EXPECT_EQ(m.video.current, mode_table_entry(0));
}

TEST(SetMode, MinusOneOnlyAsks) {
  Machine m(AdapterKind::Vga);
  m.pc.clear_events();
  EXPECT_EQ(SWSETVMODE(m.video, {num(-1)}), Result{3L});
  // The mode is read as a 16-bit integer: 65535 is -1 too.
  EXPECT_EQ(SWSETVMODE(m.video, {num(65535)}), Result{3L});
  EXPECT_EQ(m.pc.bda_byte(pc::bda::kVideoMode), 3);
  EXPECT_TRUE(m.pc.writes().empty());
}

TEST(SetMode, GraphicsModeSelectsItsEntryAndReportsTheOldMode) {
  Machine m(AdapterKind::Vga);
  // The result is the mode before the call, so going from 3 to 4 gives 3; the new mode is seen by
  // asking with -1 afterwards.
  EXPECT_EQ(SWSETVMODE(m.video, {num(4)}), Result{3L});
  EXPECT_EQ(m.video.current.index, 3);
  EXPECT_EQ(m.video.current.max_x, 319);
  EXPECT_EQ(m.video.current.max_y, 199);
  EXPECT_EQ(SWSETVMODE(m.video, {num(-1)}), Result{4L});
  EXPECT_EQ(m.video.current.bios_mode, 4);
}

TEST(SetMode, TextModesGetTheirSize) {
  Machine m(AdapterKind::Vga);
  SWSETVMODE(m.video, {num(1)});
  EXPECT_EQ(m.video.current.index, 1);
  EXPECT_EQ(m.video.current.max_x, 39);
  EXPECT_EQ(m.video.current.max_y, 24);
  SWSETVMODE(m.video, {num(3)});
  EXPECT_EQ(m.video.current.max_x, 79);
  EXPECT_EQ(m.pc.bda_byte(pc::bda::kVideoMode), 3);
}

TEST(SetMode, EachEgaVgaModeSelectsEntryModeMinusEight) {
  Machine m(AdapterKind::Vga);
  // Modes 13 to 19 land on entries 5 to 11. The loop ends in mode 19, whose highest colour is
  // checked below.
  for (int mode = 13; mode <= 19; ++mode) {
    SWSETVMODE(m.video, {num(mode)});
    EXPECT_EQ(m.video.current.index, mode - 8) << mode;
    EXPECT_EQ(m.pc.bda_byte(pc::bda::kVideoMode), mode);
  }
  EXPECT_EQ(m.video.current.max_colour, 255);
}

TEST(SetMode, UnknownModeChangesNeitherModeNorRecord) {
  // The values sit beside accepted ones: 12 and 20 around 13 to 19, 199 and 201 around 200, and -2
  // next to the query value -1.
  for (int mode : {8, 12, 20, 199, 201, -2}) {
    Machine m(AdapterKind::Vga);
    SWSETVMODE(m.video, {num(-1)});
    // Copied after a query, so that whatever the query does to the record is already included.
    const ModeRecord before = m.video.current;
    m.pc.clear_events();
    EXPECT_EQ(SWSETVMODE(m.video, {num(mode)}), Result{3L}) << mode;
    EXPECT_EQ(m.video.current, before);
    EXPECT_EQ(m.pc.bda_byte(pc::bda::kVideoMode), 3);
    EXPECT_TRUE(m.pc.writes().empty());
  }
}

TEST(SetMode, EquipmentWordFollowsSwitchesBetweenMonoAndColour) {
  Machine m(AdapterKind::Vga);
  SWSETVMODE(m.video, {num(7)});
  // Monochrome sets both bits; 80-column colour sets only the upper one.
  EXPECT_EQ(m.equipment_video_bits(), 0b11);
  EXPECT_EQ(m.pc.bda_byte(pc::bda::kVideoMode), 7);
  SWSETVMODE(m.video, {num(3)});
  EXPECT_EQ(m.equipment_video_bits(), 0b10);
  // Set before the mode is looked up: an unknown mode from 7 still flips the bits.
  SWSETVMODE(m.video, {num(7)});
  SWSETVMODE(m.video, {num(9)});
  EXPECT_EQ(m.equipment_video_bits(), 0b10);
  EXPECT_EQ(m.pc.bda_byte(pc::bda::kVideoMode), 7);
}

TEST(SetMode, HerculesGraphicsProgramsTheCardItself) {
  Machine m(AdapterKind::Hercules);
  // 7FFEh is the last word of the 32 KB page, so finding 0 there later shows that clearing reached
  // the end.
  m.pc.write_word({0xB000, 0x7FFE}, 0x1234);
  m.pc.clear_events();
  EXPECT_EQ(SWSETVMODE(m.video, {num(200)}), Result{7L});

  // Value 2 selects graphics with the picture still dark. The closing 0Ah adds bit 3, which lights
  // it once the twelve CRTC registers are loaded, each as an index to 3B4h and then a value to
  // 3B5h.
  std::vector<pc::BusEvent> expected{{pc::BusEvent::Kind::Out, 0x3BF, 1}, {pc::BusEvent::Kind::Out, 0x3B8, 2}};
  const std::uint8_t crtc[] = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03, 0x00, 0x00};
  for (std::uint8_t i = 0; i < 12; ++i) {
    expected.push_back({pc::BusEvent::Kind::Out, 0x3B4, i});
    expected.push_back({pc::BusEvent::Kind::Out, 0x3B5, crtc[i]});
  }
  expected.push_back({pc::BusEvent::Kind::Out, 0x3B8, 0x0A});
  EXPECT_EQ(m.pc.writes(), expected);
  EXPECT_EQ(m.pc.read_word({0xB000, 0x7FFE}), 0);
  EXPECT_EQ(m.video.current.index, kHerculesEntry);
  // The BIOS knows nothing of it.
  EXPECT_EQ(m.pc.bda_byte(pc::bda::kVideoMode), 7);

  EXPECT_EQ(SWSETVMODE(m.video, {num(-1)}), Result{200L});
  const std::uint8_t equipment = m.pc.bda_byte(pc::bda::kEquipment);
  // Modes 200 and 7 are both monochrome, so the equipment byte has no reason to change.
  EXPECT_EQ(SWSETVMODE(m.video, {num(7)}), Result{200L});
  EXPECT_EQ(m.pc.bda_byte(pc::bda::kEquipment), equipment);
  EXPECT_EQ(SWSETVMODE(m.video, {num(-1)}), Result{7L});
}

// An adapter, the BIOS mode it is put in, and the answer due from each detection function.
struct DetectionCase {
  AdapterKind kind;
  int bios_mode;
  bool vga, ega, cga, mono;
};

// One flag is true in each row. The VGA is also tried in mode 7, where ISMONO must still say no,
// as the card decides and not the mode.
TEST(Detection, ExactlyTheCardPresentAnswers) {
  const DetectionCase cases[] = {
      {AdapterKind::Vga, 3, true, false, false, false},
      {AdapterKind::Vga, 7, true, false, false, false},
      {AdapterKind::Ega, 3, false, true, false, false},
      {AdapterKind::Cga, 3, false, false, true, false},
      {AdapterKind::Mda, 7, false, false, false, true},
      {AdapterKind::Hercules, 7, false, false, false, true},
  };
  for (const auto& c : cases) {
    Machine m(c.kind);
    m.bios_mode(static_cast<std::uint8_t>(c.bios_mode));
    SCOPED_TRACE(pc::to_string(c.kind));
    EXPECT_EQ(ISVGA(m.video, {}), Result{c.vga});
    EXPECT_EQ(ISEGA(m.video, {}), Result{c.ega});
    EXPECT_EQ(ISCGA(m.video, {}), Result{c.cga});
    EXPECT_EQ(ISMONO(m.video, {num(1)}), Result{c.mono});
  }
}

// All three cards are in mode 7, so looking at the mode alone could not tell them apart.
TEST(Detection, OnlyTheHerculesStatusBitToggles) {
  for (auto [kind, found] : {std::pair{AdapterKind::Hercules, true}, std::pair{AdapterKind::Mda, false},
                             std::pair{AdapterKind::Vga, false}}) {
    Machine m(kind);
    m.bios_mode(7);
    EXPECT_EQ(hercules_detected(m.pc), found) << pc::to_string(kind);
  }
}

TEST(Detection, AdapterKindFromItsName) {
  EXPECT_EQ(pc::parse_adapter_kind("Hercules"), AdapterKind::Hercules);
  EXPECT_EQ(pc::parse_adapter_kind("EGA"), AdapterKind::Ega);
  EXPECT_EQ(pc::parse_adapter_kind("svga"), std::nullopt);
  ::setenv("KELV_ADAPTER", "cga", 1);
  EXPECT_EQ(pc::adapter_kind_from_environment(), AdapterKind::Cga);
  ::setenv("KELV_ADAPTER", "tandy", 1);
  // An unknown name gives nullopt and not the VGA default, so a caller can tell a bad setting from
  // a missing one.
  EXPECT_EQ(pc::adapter_kind_from_environment(), std::nullopt);
  ::setenv("KELV_ADAPTER", "", 1);
  EXPECT_EQ(pc::adapter_kind_from_environment(), AdapterKind::Vga);
  EXPECT_EQ(pc::adapter_kind_names(), "mda, hercules, cga, ega or vga");
  ::unsetenv("KELV_ADAPTER");
  EXPECT_EQ(pc::adapter_kind_from_environment(), AdapterKind::Vga);
}

}  // namespace
}  // namespace kelv::video::test
