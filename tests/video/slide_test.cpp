/*
 * Runs SWPOPSLIDE on small PCX files built in memory and checks the result code, the mode chosen,
 * the bytes in display memory and the palette registers. The header and the adapter together
 * select a mode, then the run-length data is decoded row by row into it. Many tests also check
 * that file handles are closed and that only the 128-byte header buffer stays allocated. Where a
 * test sets the mode itself first, showing the slide need not switch, so memory and port events
 * come from the slide alone.
 */
#include <gtest/gtest.h>

#include "machine.hpp"
#include "pcx_file.hpp"
#include "video/slide_colours.hpp"

namespace kelv::video::test {
namespace {

using pc::AdapterKind;

// A machine with the slide "S.PCX" on its disk.
struct SlideMachine : Machine {
  // The file is added after the Machine is built, which works because its DOS looks at this state
  // when called.
  SlideMachine(AdapterKind kind, const PcxFile& slide) : Machine(kind) { dos.files["S.PCX"] = slide.bytes(); }
  Result show() { return SWPOPSLIDE(video, {txt("S.PCX")}); }
  int mode() { return current_mode(video); }
  // Goes through line_address because CGA rows are interlaced: even rows start at offset 0, odd
  // rows at 2000h, so row 199 begins at 2000h + 99 * 80. Entry 3 is that of mode 4; mode 6 lays
  // out its rows in the same way, so it serves there too.
  std::uint8_t cga_byte(int row, int i) {
    return pc.read_byte(line_address(mode_table_entry(3), 0, static_cast<std::uint16_t>(row)).plus(i));
  }
};

// Keeps the PcxFile defaults, where 320 pixels of 2 bits make 80 bytes a row. Tests change the
// size or depth afterwards.
PcxFile cga_picture(std::string data) {
  PcxFile p;
  p.data = std::move(data);
  return p;
}

// Four planes of one bit each, with bytes_per_line counting one plane: 320 pixels take 40 bytes,
// and every other width gets 80. The data stays empty, which is enough where only the header
// matters.
PcxFile planar_picture(std::uint16_t xmax, std::uint16_t ymax) {
  PcxFile p;
  p.xmax = xmax;
  p.ymax = ymax;
  p.planes = 4;
  p.bits_per_pixel = 1;
  p.bytes_per_line = xmax == 319 ? 40 : 80;
  return p;
}

TEST(Slide, ArgumentErrorsComeBeforeTheFile) {
  Machine m(AdapterKind::Vga);
  EXPECT_EQ(SWPOPSLIDE(m.video, {}), Result{-90L});
  // One to three arguments are accepted. None of these files exists, so -90 and -93 here show that
  // the checks run before the open.
  EXPECT_EQ(SWPOPSLIDE(m.video, {txt("A"), txt("B"), txt("C"), txt("D")}), Result{-90L});
  EXPECT_EQ(SWPOPSLIDE(m.video, {num(1)}), Result{-93L});
  EXPECT_EQ(SWPOPSLIDE(m.video, {txt("A"), num(1)}), Result{-93L});
  // With three arguments the others are not looked at.
  EXPECT_EQ(SWPOPSLIDE(m.video, {txt("MISSING"), num(1), num(2)}), Result{-87L});
}

TEST(Slide, FilesThatAreNoSlideGiveMinus87AndChangeNothing) {
  PcxFile wrong_maker = cga_picture(run(100, 1));
  wrong_maker.manufacturer = 5;
  // The second file has the right first byte but is 28 bytes short of a full header.
  for (const std::string& bytes : {wrong_maker.bytes(), std::string(100, '\x0A'), std::string()}) {
    Machine m(AdapterKind::Vga);
    m.dos.files["S.PCX"] = bytes;
    EXPECT_EQ(SWPOPSLIDE(m.video, {txt("S.PCX")}), Result{-87L});
    EXPECT_EQ(current_mode(m.video), 3);
    EXPECT_EQ(m.pc.open_handles(), 0);
  }
  Machine m(AdapterKind::Vga);
  EXPECT_EQ(SWPOPSLIDE(m.video, {txt("NOWHERE.PCX")}), Result{-87L});
}

TEST(Slide, NoMemoryGivesMinus96) {
  SlideMachine m(AdapterKind::Vga, cga_picture(std::string(12000, '\x01')));
  // Too little even for the 128-byte header, so the first allocation fails.
  m.pc.set_free_memory(64);
  EXPECT_EQ(m.show(), Result{-96L});
  m.pc.set_free_memory(1024);  // the header fits, the 10240-byte read buffer does not
  EXPECT_EQ(m.show(), Result{-96L});
  EXPECT_EQ(m.mode(), 3);
  EXPECT_EQ(m.pc.open_handles(), 0);
  EXPECT_EQ(m.pc.allocated_bytes(), 128u);  // only the header buffer, which is kept
}

TEST(Slide, CgaPictureShowsExactly200RowsWhateverYmaxSays) {
  // There is one row too many and ymax claims 480 rows, so following either would write past row
  // 199.
  PcxFile p = cga_picture(rows(201, 80, 0x1B));
  p.ymax = 479;
  SlideMachine m(AdapterKind::Cga, p);
  EXPECT_EQ(m.show(), Result{0L});
  EXPECT_EQ(m.mode(), 4);
  EXPECT_EQ(m.cga_byte(199, 79), 0x1B);
  // Row 200 would start 80 bytes after row 198 in the even bank.
  EXPECT_EQ(m.pc.read_byte({0xB800, 100 * 80}), 0);
  EXPECT_EQ(m.pc.allocated_bytes(), 128u);
  EXPECT_EQ(m.pc.open_handles(), 0);
}

TEST(Slide, AlreadyInModeFourTheScreenIsNotClearedFirst) {
  // One row of data: the rest of the screen keeps what it had.
  SlideMachine m(AdapterKind::Cga, cga_picture(run(80, 0x11)));
  SWSETVMODE(m.video, {num(4)});
  // Offset 500 in the odd bank lies in its seventh row, screen row 13, which the single row of
  // data does not reach. A mode set would have cleared it.
  m.pc.write_byte({0xB800, 0x2000 + 500}, 0x77);
  EXPECT_EQ(m.show(), Result{0L});
  EXPECT_EQ(m.pc.read_byte({0xB800, 0x2000 + 500}), 0x77);
  EXPECT_EQ(m.cga_byte(0, 0), 0x11);
}

TEST(Slide, WidePictureWithOnePlaneShowsItsFirst200RowsInModeSix) {
  // The rows after the first 200 hold another value, so 0Fh in the last screen row shows that the
  // picture was cut off at the bottom.
  PcxFile p = cga_picture(rows(200, 80, 0x0F) + rows(280, 80, 0x3F));
  p.xmax = 639;
  p.ymax = 479;
  SlideMachine m(AdapterKind::Vga, p);
  EXPECT_EQ(m.show(), Result{0L});
  EXPECT_EQ(m.mode(), 6);
  EXPECT_EQ(m.cga_byte(199, 79), 0x0F);
}

// A picture on an adapter, the result due, and the mode afterwards, which is still 3 when the
// picture is refused with -199.
struct RuleCase {
  AdapterKind kind;
  PcxFile picture;
  long result;
  int mode_after;
};

// The same picture is tried on several cards, since both decide. Four planes of 640 by 480 give
// mode 18 on VGA and a refusal on EGA; the one-plane 720 by 348 picture gives 200 on Hercules, 19
// on VGA and a refusal on CGA.
TEST(Slide, ModeRulesPerAdapter) {
  PcxFile hercules = cga_picture(rows(348, 90, 0x81));
  hercules.xmax = 719;
  hercules.ymax = 347;
  hercules.bytes_per_line = 90;
  hercules.bits_per_pixel = 1;
  PcxFile no_depth = planar_picture(100, 100);
  // A depth of 0 is refused even on VGA, which does take the odd 8-bit size below.
  no_depth.bits_per_pixel = 0;
  PcxFile odd_size = cga_picture("");
  odd_size.xmax = 99;
  odd_size.bits_per_pixel = 8;
  const RuleCase cases[] = {
      {AdapterKind::Cga, planar_picture(639, 349), -199, 3},
      {AdapterKind::Ega, planar_picture(639, 349), 0, 16},
      {AdapterKind::Ega, planar_picture(639, 199), 0, 14},
      {AdapterKind::Ega, planar_picture(319, 199), 0, 13},
      {AdapterKind::Ega, planar_picture(639, 479), -199, 3},
      {AdapterKind::Vga, planar_picture(639, 479), 0, 18},
      {AdapterKind::Hercules, hercules, 0, 200},
      {AdapterKind::Vga, hercules, 0, 19},
      {AdapterKind::Cga, hercules, -199, 3},
      {AdapterKind::Vga, no_depth, -199, 3},
      {AdapterKind::Vga, odd_size, 0, 19},
      {AdapterKind::Ega, odd_size, -199, 3},
  };
  for (const auto& c : cases) {
    SlideMachine m(c.kind, c.picture);
    SCOPED_TRACE(std::string(pc::to_string(c.kind)) + " xmax " + std::to_string(c.picture.xmax) + " ymax " +
                 std::to_string(c.picture.ymax));
    EXPECT_EQ(m.show(), Result{c.result});
    EXPECT_EQ(m.mode(), c.mode_after);
    // Holds for refusals as well as successes: the read buffer must not outlive the call.
    EXPECT_EQ(m.pc.allocated_bytes(), 128u);
  }
}

TEST(Slide, HerculesPictureFillsAll348Rows) {
  // Only the last row is marked, and ymax claims 101 rows, so the mark appears only if the row
  // count comes from the mode.
  PcxFile p = cga_picture(rows(347, 90, 0x00) + run(90, 0xAA));
  p.xmax = 719;
  p.ymax = 100;
  p.bytes_per_line = 90;
  SlideMachine m(AdapterKind::Hercules, p);
  EXPECT_EQ(m.show(), Result{0L});
  EXPECT_EQ(m.mode(), 200);
  EXPECT_EQ(m.pc.read_byte(line_address(mode_table_entry(kHerculesEntry), 0, 347).plus(89)), 0xAA);
}

TEST(Slide, RunsStopAtTheRowEndAndCountZeroEatsItsValue) {
  // Row 0: C0h 55h writes nothing, C3h 55h writes three, then 75 literal bytes, then a
  // run of 63 that has only two places left. Row 1 starts with the byte after it.
  std::string row0 = std::string("\xC0\x55\xC3\x55", 4) + std::string(75, '\x01') + "\xFF\x22";
  // 3 + 75 bytes fill columns 0 to 77. The run of 63 then fills 78 and 79, and its other 61 copies
  // are dropped, not carried into row 1.
  PcxFile p = cga_picture(row0 + "\x33" + run(79, 0x44));
  SlideMachine m(AdapterKind::Cga, p);
  EXPECT_EQ(m.show(), Result{0L});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(m.cga_byte(0, i), 0x55) << i;
  EXPECT_EQ(m.cga_byte(0, 3), 0x01);
  EXPECT_EQ(m.cga_byte(0, 77), 0x01);
  EXPECT_EQ(m.cga_byte(0, 78), 0x22);
  EXPECT_EQ(m.cga_byte(0, 79), 0x22);
  EXPECT_EQ(m.cga_byte(1, 0), 0x33);
  EXPECT_EQ(m.cga_byte(1, 1), 0x44);
}

TEST(Slide, CountByteAtTheEndOfAChunkTakesItsValueFromTheNext) {
  // The read buffer holds 10240 bytes: put a count byte at offset 10239 of the data, in
  // the middle of row 128 (a run of three first shifts the rows against the bytes).
  std::string data = "\xC3\x07" + std::string(10237, '\x07');
  // The 10239 bytes so far decode to 3 + 10237 = 10240 bytes, which is 128 full rows, so this run
  // opens row 128 at column 0. C5h ends the first chunk and 66h begins the second.
  data += "\xC5\x66";
  // 75 bytes complete row 128 after the run of five, and 71 more rows bring the total to 200.
  data += run(75, 0x09) + rows(71, 80, 0x09);
  SlideMachine m(AdapterKind::Cga, cga_picture(data));
  EXPECT_EQ(m.show(), Result{0L});
  const int row = 128, column = 0;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(m.cga_byte(row, column + i), 0x66) << i;
  EXPECT_EQ(m.cga_byte(row, column + 5), 0x09);
}

TEST(Slide, DataThatEndsEarlyStopsDecodingWithinTheFile) {
  // The data ends inside a row, right after a count byte, or before it starts. A count without its
  // value writes nothing, so column 1 stays 0 in the second case, and the result is 0 in each.
  for (const std::string& data : {std::string("\x01\x02\x03", 3), std::string("\x01\xC5", 2), std::string()}) {
    SlideMachine m(AdapterKind::Cga, cga_picture(data));
    EXPECT_EQ(m.show(), Result{0L});
    EXPECT_EQ(m.cga_byte(0, 0), data.empty() ? 0 : 0x01);
    EXPECT_EQ(m.cga_byte(0, 1), data.size() == 3 ? 0x02 : 0);
    EXPECT_EQ(m.pc.open_handles(), 0);
  }
}

TEST(Slide, CgaColoursComeFromTheFirstAndFourthPaletteBytes) {
  PcxFile p = cga_picture(run(80, 0));
  p.palette[0] = 0x90;  // background 9
  p.palette[3] = 0x60;  // value 3: bright, palette 1, colour burst on
  SlideMachine m(AdapterKind::Cga, p);
  SWSETVMODE(m.video, {num(4)});
  m.pc.clear_events();
  EXPECT_EQ(m.show(), Result{0L});
  // The high half of 90h is background 9. Bit 10h is brightness and bit 20h palette 1, so both are
  // set.
  const std::uint8_t s = m.pc.bda_byte(pc::bda::kColourSelect);
  EXPECT_EQ(s & 0x0F, 9);
  EXPECT_EQ(s & 0x30, 0x30);
  EXPECT_EQ(m.pc.bda_byte(pc::bda::kModeControl) & 0x04, 0);
  // The ports cannot be read back, so the BIOS data area keeps copies. They must match, or a later
  // change based on a copy would undo these colours.
  EXPECT_EQ(m.pc.registers().cga_colour_select, s);
  EXPECT_EQ(m.pc.registers().cga_mode_control, m.pc.bda_byte(pc::bda::kModeControl));
}

TEST(Slide, CgaColourSelectorAboveSevenWritesNoPort) {
  Machine m(AdapterKind::Cga);
  SWSETVMODE(m.video, {num(4)});
  m.pc.clear_events();
  call_set_palette(m.pc, m.video.current, {1, 9, 0, 0});
  EXPECT_TRUE(m.pc.writes().empty());
  // In the selector, 1 means bright, 2 palette 1 and 4 burst off, so 5 is 4 + 1.
  call_set_palette(m.pc, m.video.current, {1, 5, 0, 0});  // burst off, palette 0, bright
  EXPECT_EQ(m.pc.registers().cga_mode_control & 0x04, 0x04);
  EXPECT_EQ(m.pc.registers().cga_colour_select & 0x30, 0x10);
}

TEST(Slide, PaletteValuesFromHeaderBytes) {
  // 55h gives a colour's weak bit, AAh its strong bit and FFh both: red 04h, green 10h and blue
  // 09h add up to 1Dh.
  EXPECT_EQ(ega_palette_value(0xAA, 0x55, 0xFF), 0x1D);
  EXPECT_EQ(ega_palette_value(0x54, 0x00, 0xFC), 0x29);
  // Blue 80h gives neither bit, so a component's top two bits cannot simply be copied.
  EXPECT_EQ(ega_palette_value(0xA8, 0xFF, 0x80), 0x04 | 0x12);
}

TEST(Slide, SixteenColourPaletteGoesToTheAttributeControllerWithInterruptsOff) {
  PcxFile p = planar_picture(639, 349);
  p.palette[15] = 0xAA;  // entry 5: red AAh, green 55h, blue FFh
  p.palette[16] = 0x55;
  p.palette[17] = 0xFF;
  SlideMachine m(AdapterKind::Ega, p);
  SWSETVMODE(m.video, {num(16)});
  m.pc.clear_events();
  EXPECT_EQ(m.show(), Result{0L});
  EXPECT_EQ(m.pc.registers().attribute[5], 0x1D);
  EXPECT_EQ(m.pc.registers().attribute[0], 0);
  EXPECT_EQ(m.pc.registers().attribute_index & 0x20, 0x20);
  using K = pc::BusEvent::Kind;
  // These seven events set entry 0. Reading 3DAh makes the next write to 3C0h an index; index 0
  // and value 0 follow, and after another read 20h turns the display back on. With interrupts off,
  // no handler can disturb the index and value order in between.
  const std::vector<pc::BusEvent> first(m.pc.events().begin(), m.pc.events().begin() + 7);
  EXPECT_EQ(first, (std::vector<pc::BusEvent>{{K::DisableInterrupts, 0, 0},
                                              {K::In, 0x3DA, 0},
                                              {K::Out, 0x3C0, 0},
                                              {K::Out, 0x3C0, 0},
                                              {K::In, 0x3DA, 0},
                                              {K::Out, 0x3C0, 0x20},
                                              {K::EnableInterrupts, 0, 0}}));
  EXPECT_TRUE(m.pc.interrupts_enabled());
}

TEST(Slide, PlanarRowsFillPlanesInOrderAndEnableAllPlanesAtTheEnd) {
  PcxFile p = planar_picture(319, 199);
  // Row 0: 40 bytes for each plane; row 1 begins with plane 0 again.
  p.data = run(40, 0x01) + run(40, 0x02) + run(40, 0x04) + run(40, 0x08) + "\x10";
  SlideMachine m(AdapterKind::Vga, p);
  EXPECT_EQ(m.show(), Result{0L});
  for (int plane = 0; plane < 4; ++plane) {
    EXPECT_EQ(m.pc.plane_byte(plane, 0), 1 << plane) << plane;
    EXPECT_EQ(m.pc.plane_byte(plane, 39), 1 << plane) << plane;
  }
  // Offset 40 is the start of row 1, where the data ends after a single byte for plane 0.
  EXPECT_EQ(m.pc.plane_byte(0, 40), 0x10);
  EXPECT_EQ(m.pc.plane_byte(1, 40), 0);
  // Without this the mask would stay on the last plane filled, and later drawing would miss the
  // others.
  EXPECT_EQ(m.pc.registers().sequencer[2], 0x0F);
  EXPECT_EQ(m.pc.registers().graphics[5], 8);
}

TEST(Slide, VgaPaletteComesFromTheLast768BytesOfThePaletteFile) {
  PcxFile p = cga_picture(run(320, 7));
  p.xmax = 299;
  p.bytes_per_line = 320;
  p.bits_per_pixel = 8;
  std::string palette_file(1000, '\0');
  // The file has 1000 bytes, so the last 768 start at 232.
  for (int i = 0; i < 768; ++i) palette_file[232 + i] = static_cast<char>(i & 0xFF);

  SlideMachine m(AdapterKind::Vga, p);
  m.dos.files["P.PAL"] = palette_file;
  EXPECT_EQ(SWPOPSLIDE(m.video, {txt("S.PCX"), txt("P.PAL")}), Result{0L});
  EXPECT_EQ(m.mode(), 19);
  // Entry 1 is bytes 3 to 5. The DAC holds six bits a colour, hence the shift by two. Entry 255
  // starts at byte 765, or 2FDh, whose low byte is FDh.
  EXPECT_EQ(m.pc.registers().dac[1], (std::array<std::uint8_t, 3>{3 >> 2, 4 >> 2, 5 >> 2}));
  EXPECT_EQ(m.pc.registers().dac[255], (std::array<std::uint8_t, 3>{0xFD >> 2, 0xFE >> 2, 0xFF >> 2}));
  // xmax is 299, yet all 320 bytes of the row are shown.
  EXPECT_EQ(m.pc.read_byte({0xA000, 319}), 7);
  EXPECT_EQ(m.pc.open_handles(), 0);

  // A palette file that is missing or too short, or a third argument, leaves the colours.
  for (const Args& args : {Args{txt("S.PCX"), txt("NONE.PAL")}, Args{txt("S.PCX"), txt("SHORT.PAL")},
                           Args{txt("S.PCX"), txt("P.PAL"), txt("X")}}) {
    SlideMachine again(AdapterKind::Vga, p);
    again.dos.files["P.PAL"] = palette_file;
    again.dos.files["SHORT.PAL"] = std::string(700, '\x40');
    // Being in mode 19 already, the slide needs no mode set that could touch the DAC. The result
    // is still 0: a palette that cannot be used does not fail the slide.
    SWSETVMODE(again.video, {num(19)});
    const auto dac = again.pc.registers().dac;
    EXPECT_EQ(SWPOPSLIDE(again.video, args), Result{0L});
    EXPECT_EQ(again.pc.registers().dac, dac);
    EXPECT_EQ(again.pc.open_handles(), 0);
  }
}

}  // namespace
}  // namespace kelv::video::test
