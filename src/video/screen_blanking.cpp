// VIDEO: blanks the screen and puts it back, in the way each card allows.

#include <cctype>

#include "video/display_routines.hpp"
#include "video/video.hpp"

namespace kelv::video {
namespace {

// The static area holds three blocks end to end: the pointer table copy at 0, the black palette at
// 28 and the palette to load at 45, 62 bytes in all. A palette is sixteen registers and the
// border.
constexpr std::uint16_t kSavePointerTableSize = 28;
constexpr std::uint16_t kPaletteSize = 17;
constexpr std::uint16_t kTableCopy = 0;
constexpr std::uint16_t kBlackPalette = kTableCopy + kSavePointerTableSize;
constexpr std::uint16_t kPaletteToLoad = kBlackPalette + kPaletteSize;
constexpr std::uint16_t kStaticAreaSize = kPaletteToLoad + kPaletteSize;
constexpr std::uint16_t kTextCopySize = 4096;
constexpr std::uint16_t kDynamicSaveAreaSize = 256;

// Allocated on first use and kept in v; after a failure the next call tries again. The zero fill
// matters, because those zeros are the black palette.
std::optional<pc::FarAddress> static_area(VideoState& v) {
  if (!v.static_area) {
    v.static_area = v.pc.allocate(kStaticAreaSize);
    if (v.static_area) {
      for (std::uint16_t i = 0; i < kStaticAreaSize; ++i) v.pc.write_byte(v.static_area->plus(i), 0);
    }
  }
  return v.static_area;
}

void copy_bytes(pc::EmulatedPc& pc, pc::FarAddress from, pc::FarAddress to, std::uint16_t n) {
  for (std::uint16_t i = 0; i < n; ++i) pc.write_byte(to.plus(i), pc.read_byte(from.plus(i)));
}

void load_all_palette_registers(pc::EmulatedPc& pc, pc::FarAddress from) {
  pc::Registers r;
  r.ax = 0x1002;
  r.es = from.segment;
  r.dx = from.offset;
  pc.int10(r);
}

// Starts from the value the BIOS keeps, since the card's register is write-only, and changes only
// bit 3, video enable: off turns 0x29 into 0x21.
void write_mode_control(VideoState& v, const Detection& d, bool video_on) {
  std::uint8_t m = v.pc.bda_byte(pc::bda::kModeControl);
  m = video_on ? static_cast<std::uint8_t>(m | 0x08) : static_cast<std::uint8_t>(m & ~0x08);
  v.pc.out(d.bios_mode == 7 ? 0x3B8 : 0x3D8, m);
}

void write_vga_screen_off(pc::EmulatedPc& pc, bool off) {
  // Index 1 selects the clocking mode register. Its bit 5 turns the screen off; the other bits
  // carry timing settings and must be kept.
  pc.out(0x3C4, 1);
  std::uint8_t clocking = pc.in(0x3C5);
  clocking = off ? static_cast<std::uint8_t>(clocking | 0x20) : static_cast<std::uint8_t>(clocking & ~0x20);
  pc.out(0x3C5, clocking);
}

// Makes the EGA BIOS store the palette of the current mode by setting the mode again
// with a dynamic save area of ours, then loads the black palette. The mode set clears the
// screen, so the first text page is carried around it.
void blank_ega(VideoState& v, const Detection& d) {
  pc::EmulatedPc& pc = v.pc;
  // All three blocks are obtained before the screen or the BIOS pointer is touched, so a failed
  // allocation leaves the display as it was and blanked false.
  std::optional<pc::FarAddress> statics = static_area(v);
  if (!statics) return;
  std::optional<pc::FarAddress> text_copy = pc.allocate(kTextCopySize);
  if (!text_copy) return;
  std::optional<pc::FarAddress> save_area = pc.allocate(kDynamicSaveAreaSize);
  if (!save_area) {
    pc.release(*text_copy);
    return;
  }
  const pc::FarAddress screen{d.text_segment, 0};
  copy_bytes(pc, screen, *text_copy, kTextCopySize);

  const pc::FarAddress pointer{pc::kBdaSegment, pc::bda::kEgaSavePointer};
  const std::uint16_t old_offset = pc.read_word(pointer);
  const std::uint16_t old_segment = pc.read_word(pointer.plus(2));
  const pc::FarAddress table_copy = statics->plus(kTableCopy);
  // The whole table is copied so that its other pointers still hold during the mode set; only the
  // far pointer at offset 4 is exchanged.
  copy_bytes(pc, {old_segment, old_offset}, table_copy, kSavePointerTableSize);
  pc.write_word(table_copy.plus(4), save_area->offset);
  pc.write_word(table_copy.plus(6), save_area->segment);
  pc.write_word(pointer, table_copy.offset);
  pc.write_word(pointer.plus(2), table_copy.segment);

  pc::Registers r;
  r.ax = 0x0F00;
  pc.int10(r);
  // Keeping only AL makes AH zero, the set-mode call: 0x5003, 80 columns in mode 3, becomes
  // 0x0003.
  r.ax = r.al();
  pc.int10(r);

  // The old pointer must be back before save_area is released, or a later mode set would write its
  // palette into freed memory.
  pc.write_word(pointer, old_offset);
  pc.write_word(pointer.plus(2), old_segment);
  for (std::uint16_t i = 0; i < kPaletteSize; ++i) v.blanking.saved_palette[i] = pc.read_byte(save_area->plus(i));
  load_all_palette_registers(pc, statics->plus(kBlackPalette));

  pc.release(*save_area);
  // The text returns only after the black palette is loaded, so it is not seen.
  copy_bytes(pc, *text_copy, screen, kTextCopySize);
  pc.release(*text_copy);
  v.blanking.blanked = true;
}

void screen_off(VideoState& v, const Detection& d) {
  // The cursor is read before blanking because the mode set in blank_ega moves it to the corner
  // and resets its shape.
  pc::Registers r;
  r.ax = 0x0300;
  r.bx = static_cast<std::uint16_t>(d.active_page << 8);
  v.pc.int10(r);
  v.blanking.cursor_row = r.dh();
  v.blanking.cursor_column = r.dl();
  v.blanking.cursor_start = r.ch();
  v.blanking.cursor_end = r.cl();
  switch (d.type) {
    case AdapterType::Monochrome:
    case AdapterType::Cga: write_mode_control(v, d, false); break;
    case AdapterType::Vga: write_vga_screen_off(v.pc, true); break;
    case AdapterType::Ega:
      if (!v.blanking.blanked) blank_ega(v, d);
      break;
  }
}

void screen_on(VideoState& v, const Detection& d) {
  switch (d.type) {
    case AdapterType::Monochrome:
    case AdapterType::Cga: write_mode_control(v, d, true); break;
    case AdapterType::Vga: write_vga_screen_off(v.pc, false); break;
    case AdapterType::Ega: {
      // With no blanking to undo there is no saved palette to load, and the cursor is left alone
      // too.
      if (!v.blanking.blanked) return;
      std::optional<pc::FarAddress> statics = static_area(v);
      if (!statics) return;  // taken by the "off" call that blanked, so always there
      // The saved palette goes through its own block so that the black one stays zero for the next
      // blanking.
      const pc::FarAddress palette = statics->plus(kPaletteToLoad);
      for (std::uint16_t i = 0; i < kPaletteSize; ++i) v.pc.write_byte(palette.plus(i), v.blanking.saved_palette[i]);
      load_all_palette_registers(v.pc, palette);
      v.blanking.blanked = false;
      break;
    }
  }
  pc::Registers r;
  r.ax = 0x0200;
  r.bx = static_cast<std::uint16_t>(d.active_page << 8);
  r.dx = static_cast<std::uint16_t>((v.blanking.cursor_row << 8) | v.blanking.cursor_column);
  v.pc.int10(r);
  if (v.cursor_moved) v.cursor_moved(v.blanking.cursor_row, v.blanking.cursor_column);
  r.ax = 0x0100;
  r.cx = static_cast<std::uint16_t>((v.blanking.cursor_start << 8) | v.blanking.cursor_end);
  v.pc.int10(r);
}

}  // namespace

// Anything but one text argument reading on or off, in either letter case, returns before the
// adapter is looked at. The result is Empty even when blanking could not be done.
Result VIDEO(VideoState& v, const Args& args) {
  if (args.size() != 1 || !is_text(args, 0)) return Empty{};
  std::string word;
  for (char c : text_arg(args, 0)) word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (word != "on" && word != "off") return Empty{};
  const Detection d = detect_adapter(v.pc);
  if (word == "off") {
    screen_off(v, d);
  } else {
    screen_on(v, d);
  }
  return Empty{};
}

}  // namespace kelv::video
