/*
 * Keeps a constant table of twelve display modes and runs the two kinds of routine its records
 * name, palette setting and line addressing. A record holds enum values in its slots, not function
 * pointers; call_set_palette and line_address look at the slot and choose the code. Palette
 * changes go through interrupt 10h, except for the CGA graphics palettes, which are written to the
 * card's ports and mirrored in the BIOS data area.
 */
#include "video/mode_record.hpp"

namespace kelv::video {
namespace {

using R = Routine;
constexpr R N = R::None;

// The slot list is positional and must follow enum Slot: palette lands at index 4, line at index
// 6. x and y are the highest coordinates, not sizes.
constexpr ModeRecord entry(std::uint8_t index, std::uint8_t bios_mode, std::int16_t x, std::int16_t y,
                           std::uint16_t colour, std::uint8_t bytes, R palette, R line) {
  return {index, {N, N, N, N, palette, N, line}, bios_mode, x, y, colour, bytes};
}

constexpr std::array<ModeRecord, 12> kTable{{
    entry(0, 0, 0, 0, 3, 80, R::CgaPalette, R::CgaLineAddress),
    entry(1, 0, 0, 0, 3, 80, N, R::CgaLineAddress),
    entry(2, 200, 719, 347, 1, 90, N, R::HerculesLineAddress),
    entry(3, 0, 319, 199, 3, 80, R::CgaPalette, R::CgaLineAddress),
    entry(4, 0, 639, 199, 1, 80, R::CgaPalette, R::CgaLineAddress),
    entry(5, 0, 319, 199, 15, 40, R::EgaPaletteRegister, R::CgaLineAddress),
    entry(6, 0, 639, 199, 15, 80, R::EgaPaletteRegister, R::CgaLineAddress),
    entry(7, 0, 639, 349, 1, 80, R::EgaPaletteRegister, R::CgaLineAddress),
    entry(8, 0, 639, 349, 15, 80, R::EgaPaletteRegister, R::CgaLineAddress),
    entry(9, 0, 639, 479, 1, 80, R::EgaPaletteRegister, R::CgaLineAddress),
    entry(10, 0, 639, 479, 15, 80, R::EgaPaletteRegister, R::CgaLineAddress),
    entry(11, 0, 319, 199, 255, 80, R::VgaColourRegister, R::CgaLineAddress),
}};

void cga_palette(pc::EmulatedPc& pc, std::uint16_t selector, std::uint16_t value, std::uint16_t bios_flag) {
  pc::Registers r;
  // A BIOS flag sends selector and value as BH and BL. Without it, only selector 0 comes here, so
  // BH is 0 and BL is the whole low byte of value.
  if (bios_flag != 0 || selector == 0) {
    r.ax = 0x0B00;
    r.bx = bios_flag != 0
               ? static_cast<std::uint16_t>(((selector & 0x7F) << 8) | (value & 0x0F))
               : static_cast<std::uint16_t>(value & 0xFF);
    pc.int10(r);
    return;
  }
  std::uint8_t m = pc.bda_byte(pc::bda::kModeControl);
  std::uint8_t s = pc.bda_byte(pc::bda::kColourSelect);
  // Value 2 clears bit 4, sets bit 5 of the colour select and clears bit 2 of the mode control;
  // value 5 sets bit 4, clears bit 5 and sets mode bit 2. Above 7 nothing reaches the ports and
  // the bytes read are stored back unchanged.
  if (value <= 7) {
    s = static_cast<std::uint8_t>((s & ~0x10) | ((value & 1) << 4));
    if (value <= 3) {
      s = static_cast<std::uint8_t>((s & ~0x20) | ((value & 2) << 4));
      m &= static_cast<std::uint8_t>(~0x04);
    } else {
      s &= static_cast<std::uint8_t>(~0x20);
      m |= 0x04;
    }
    pc.out(0x3D8, m);
    pc.out(0x3D9, s);
  }
  // The next call starts from these two bytes, because ports 3D8h and 3D9h cannot be read back.
  pc.write_byte({pc::kBdaSegment, pc::bda::kModeControl}, m);
  pc.write_byte({pc::kBdaSegment, pc::bda::kColourSelect}, s);
}

}  // namespace

// A negative index turns into a huge unsigned one, so at() throws for it as it does for 12 and up.
const ModeRecord& mode_table_entry(int i) { return kTable.at(static_cast<std::size_t>(i)); }

int call_set_palette(pc::EmulatedPc& pc, const ModeRecord& record, std::array<std::uint16_t, 4> a) {
  pc::Registers r;
  switch (record.slots[kSetPalette]) {
    case Routine::CgaPalette: cga_palette(pc, a[0], a[1], a[2]); break;
    case Routine::EgaPaletteRegister:
      // Register 10h is the border, which has its own BIOS subfunction.
      r.ax = a[0] == 0x10 ? 0x1001 : 0x1000;
      r.bx = static_cast<std::uint16_t>(((a[1] & 0xFF) << 8) | (a[0] & 0xFF));
      pc.int10(r);
      break;
    case Routine::VgaColourRegister:
      r.ax = 0x1010;
      r.bx = a[0];
      r.cx = static_cast<std::uint16_t>(((a[1] & 0xFF) << 8) | (a[2] & 0xFF));
      r.dx = static_cast<std::uint16_t>((a[3] & 0xFF) << 8);
      pc.int10(r);
      break;
    default: break;
  }
  return 0;
}

pc::FarAddress line_address(const ModeRecord& record, std::uint16_t x, std::uint16_t y) {
  if (record.slots[kLineAddress] == Routine::HerculesLineAddress) {
    // Four interleaved banks of 2000h bytes, eight pixels to a byte: x 17, y 5 gives 2000h + 90 +
    // 2 = 205Ch.
    return {0xB000, static_cast<std::uint16_t>((y & 3) * 0x2000 + (y / 4) * 90 + x / 8)};
  }
  // Even rows lie in the first bank, odd rows 2000h higher: x 10, y 3 gives 2000h + 80 + 2 =
  // 2052h.
  return {0xB800, static_cast<std::uint16_t>((y & 1) * 0x2000 + (y / 2) * 80 + x / 4)};
}

}  // namespace kelv::video
