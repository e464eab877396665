// The BIOS video services (interrupt 10h) of each card's ROM.

#include "video/pc/emulated_pc.hpp"
#include "video/pc/mode_geometry.hpp"

namespace kelv::video::pc {
namespace {

// The EGA colours (bits rgbRGB) of the sixteen text colours.
constexpr std::array<std::uint8_t, 16> kDefaultPalette{0x00, 0x01, 0x02, 0x03, 0x04, 0x05,
                                                       0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B,
                                                       0x3C, 0x3D, 0x3E, 0x3F};

// Bits 0 to 2 of v are the strong blue, green and red and add 42 each; bits 3 to 5 are the weak
// ones and add 21. A channel is thus 0, 21, 42 or 63, which fits the DAC's six bits. 0x14 has bits
// 2 and 4 set and gives {42, 21, 0}, brown.
std::array<std::uint8_t, 3> ega_colour_to_dac(std::uint8_t v) {
  auto level = [&](int primary, int secondary) {
    return static_cast<std::uint8_t>(((v >> primary) & 1) * 42 + ((v >> secondary) & 1) * 21);
  };
  return {level(2, 5), level(1, 4), level(0, 3)};
}

}  // namespace

bool EmulatedPc::bios_supports_mode(std::uint8_t mode) const {
  switch (kind_) {
    case AdapterKind::Mda:
    case AdapterKind::Hercules: return mode == 7;
    case AdapterKind::Cga: return mode <= 6;
    case AdapterKind::Ega: return mode <= 7 || (mode >= 13 && mode <= 16);
    case AdapterKind::Vga: return mode <= 7 || (mode >= 13 && mode <= 19);
  }
  return false;
}

void EmulatedPc::bios_set_mode(std::uint8_t mode) {
  // An unsupported mode returns before anything is touched, so the old mode, palette and picture
  // stay.
  if (!bios_supports_mode(mode)) return;
  const ModeGeometry g = mode_geometry(mode);
  set_bda_byte(bda::kVideoMode, mode);
  set_bda_word(bda::kColumns, g.columns);
  set_bda_word(bda::kPageSize, g.text ? static_cast<std::uint16_t>(g.columns * 25 * 2) : 0x4000);
  // Eight pages with two bytes each, column then row, go back to the top left corner.
  for (std::uint16_t i = 0; i < 16; ++i) set_bda_byte(bda::kCursorPositions + i, 0);
  set_bda_byte(bda::kCursorStart, mode == 7 ? 0x0B : 0x06);
  set_bda_byte(bda::kCursorEnd, mode == 7 ? 0x0C : 0x07);
  set_bda_byte(bda::kActivePage, 0);
  set_bda_word(bda::kCrtcPort, mode == 7 ? 0x3B4 : 0x3D4);
  set_bda_byte(bda::kModeControl, g.mode_control);
  set_bda_byte(bda::kColourSelect, mode == 6 ? 0x3F : 0x30);

  switch (kind_) {
    case AdapterKind::Mda:
    case AdapterKind::Hercules: regs_.mono_mode_control = g.mode_control; break;
    case AdapterKind::Cga:
      regs_.cga_mode_control = g.mode_control;
      regs_.cga_colour_select = bda_byte(bda::kColourSelect);
      break;
    case AdapterKind::Ega:
    case AdapterKind::Vga:
      regs_.programmed_mode = mode;
      regs_.sequencer = {0x03, 0x01, 0x0F, 0x00, static_cast<std::uint8_t>(mode == 19 ? 0x0E : 0x06)};
      regs_.graphics = {0, 0, 0, 0, 0, 0, 0, 0, 0xFF};
      regs_.attribute_index = 0x20;
      regs_.attribute_expects_data = false;
      bios_load_palette(mode);
      break;
  }
  // The cursor shape is read back from the data area, so the registers and the BIOS agree after a
  // mode set.
  regs_.crtc[10] = bda_byte(bda::kCursorStart);
  regs_.crtc[11] = bda_byte(bda::kCursorEnd);

  // The mode set clears the screen.
  if (g.text) {
    // Each word is a space (0x20) in the low byte and grey on black (0x07) in the high byte.
    for (std::uint32_t i = 0; i < 0x8000; i += 2) write_word({g.segment, static_cast<std::uint16_t>(i)}, 0x0720);
  } else if (g.segment == 0xA000) {
    // The planes are cleared directly, so the result does not depend on the sequencer and graphics
    // registers.
    for (auto& plane : planes_) std::fill(plane.begin(), plane.end(), 0);
  } else {
    for (std::uint32_t i = 0; i < 0x8000; ++i) write_byte({g.segment, static_cast<std::uint16_t>(i)}, 0);
  }
}

void EmulatedPc::bios_load_palette(std::uint8_t mode) {
  auto& a = regs_.attribute;
  // The sixteen text colours are the starting point; the branches below replace only what a mode
  // needs different.
  std::copy(kDefaultPalette.begin(), kDefaultPalette.end(), a.begin());
  if (mode == 4 || mode == 5) {
    a[1] = 0x3B;
    a[2] = mode == 4 ? 0x3D : 0x3C;
    a[3] = 0x3F;
  } else if (mode == 6 || mode == 17) {
    // In these two-colour modes each non-zero pixel value comes out as the same bright white.
    for (int i = 1; i < 16; ++i) a[i] = 0x3F;
  } else if (mode == 7 || mode == 15) {
    for (int i = 1; i < 16; ++i) a[i] = i < 8 ? 0x08 : 0x18;
  } else if (mode == 19) {
    for (int i = 0; i < 16; ++i) a[i] = static_cast<std::uint8_t>(i);
  }
  a[0x11] = 0;
  if (kind_ == AdapterKind::Vga) {
    for (int i = 0; i < 64; ++i) regs_.dac[i] = ega_colour_to_dac(static_cast<std::uint8_t>(i));
    if (mode == 19) {
      // Mode 19 numbers its attribute registers straight through, so the first sixteen DAC entries
      // must hold the text colours themselves. In other modes colour 6 goes through attribute
      // value 0x14 to DAC entry 0x14.
      for (int i = 0; i < 16; ++i) regs_.dac[i] = ega_colour_to_dac(kDefaultPalette[i]);
      for (int i = 16; i < 32; ++i) {
        // Sixteen greys from 3 to 63 in steps of 4.
        auto grey = static_cast<std::uint8_t>((i - 16) * 4 + 3);
        regs_.dac[i] = {grey, grey, grey};
      }
      for (int i = 32; i < 256; ++i) {
        // A 6 by 6 by 6 colour cube with levels 0 to 60 in steps of 12. Entry 100 gives k = 68, so
        // red is 1 * 12, green 5 * 12 and blue 2 * 12. The cube ends at entry 247, and the
        // remainder makes 248 to 255 repeat its first eight colours.
        int k = (i - 32) % 216;
        regs_.dac[i] = {static_cast<std::uint8_t>(k / 36 * 12), static_cast<std::uint8_t>(k / 6 % 6 * 12),
                        static_cast<std::uint8_t>(k % 6 * 12)};
      }
    }
  }
  // The BIOS leaves the palette it loaded in the dynamic save area, when there is one.
  FarAddress table{bda_word(bda::kEgaSavePointer + 2), bda_word(bda::kEgaSavePointer)};
  // Far pointers are stored offset first, then segment. blank_ega depends on this step: it puts
  // its own buffer here and reads the 17 bytes back after a mode set.
  FarAddress save{read_word(table.plus(6)), read_word(table.plus(4))};
  if (save.segment != 0 || save.offset != 0) {
    for (std::uint16_t i = 0; i < 16; ++i) write_byte(save.plus(i), a[i]);
    write_byte(save.plus(16), a[0x11]);
  }
}

void EmulatedPc::bios_cga_colours(std::uint8_t selector, std::uint8_t value) {
  std::uint8_t s = bda_byte(bda::kColourSelect);
  if (selector == 0) {
    // Replaces the colour and intensity bits and keeps the palette choice in bit 5: 0x30 with
    // value 0x12 becomes 0x32.
    s = static_cast<std::uint8_t>((s & 0xE0) | (value & 0x1F));
  } else if (selector == 1) {
    s = static_cast<std::uint8_t>((s & 0xDF) | ((value & 1) << 5));
  } else {
    return;
  }
  set_bda_byte(bda::kColourSelect, s);
  if (kind_ == AdapterKind::Cga) {
    regs_.cga_colour_select = s;
    return;
  }
  if (!is_ega_class()) return;
  // EGA and VGA emulate the CGA colours through the attribute palette.
  const std::uint8_t mode = regs_.programmed_mode;
  auto& a = regs_.attribute;
  if (mode == 4 || mode == 5) {
    const int bright = (s & 0x10) ? 8 : 0;
    const int base = (s & 0x20) ? 3 : 2;
    a[0] = kDefaultPalette[s & 0x0F];
    // Palette 1 takes text colours 3, 5 and 7, palette 0 takes 2, 4 and 6; intensity adds 8, so
    // bright palette 1 is 11, 13 and 15.
    for (int i = 1; i <= 3; ++i) a[i] = kDefaultPalette[(base + 2 * (i - 1)) + bright];
    a[0x11] = a[0];
  } else if (mode == 6) {
    // In mode 6 the colour is that of the lit pixels; register 0, the background, is left alone.
    a[1] = kDefaultPalette[s & 0x0F];
  } else {
    a[0x11] = kDefaultPalette[s & 0x0F];
  }
}

void EmulatedPc::bios_palette_service(Registers& r) {
  if (!is_ega_class()) return;
  auto& a = regs_.attribute;
  switch (r.al()) {
    case 0x00:
      // The limit keeps this call to the sixteen colours; the border at 0x11 has its own call
      // below.
      if (r.bl() < 16) a[r.bl()] = r.bh();
      break;
    case 0x01: a[0x11] = r.bh(); break;
    case 0x02: {
      FarAddress from{r.es, r.dx};
      // Seventeen bytes at ES:DX, the border last, in the same layout that bios_load_palette
      // saves.
      for (std::uint16_t i = 0; i < 16; ++i) a[i] = read_byte(from.plus(i));
      a[0x11] = read_byte(from.plus(16));
      break;
    }
    // BX picks the DAC register, modulo 256; DH, CH and CL are red, green and blue, cut to six
    // bits.
    case 0x10:
      if (kind_ == AdapterKind::Vga)
        regs_.dac[r.bx & 0xFF] = {static_cast<std::uint8_t>(r.dh() & 0x3F),
                                  static_cast<std::uint8_t>(r.ch() & 0x3F),
                                  static_cast<std::uint8_t>(r.cl() & 0x3F)};
      break;
    default: break;
  }
}

void EmulatedPc::int10(Registers& r) {
  switch (r.ah()) {
    // Bit 7 is dropped, so 0x83 sets mode 3, and the screen is cleared all the same.
    case 0x00: bios_set_mode(r.al() & 0x7F); break;
    case 0x01:
      set_bda_byte(bda::kCursorStart, r.ch());
      set_bda_byte(bda::kCursorEnd, r.cl());
      regs_.crtc[10] = r.ch();
      regs_.crtc[11] = r.cl();
      break;
    case 0x02:
      // The page number is cut to 0 to 7 so the write stays inside the eight cursor slots.
      set_bda_word(static_cast<std::uint16_t>(bda::kCursorPositions + 2 * (r.bh() & 7)), r.dx);
      break;
    case 0x03:
      r.dx = bda_word(static_cast<std::uint16_t>(bda::kCursorPositions + 2 * (r.bh() & 7)));
      r.cx = static_cast<std::uint16_t>((bda_byte(bda::kCursorStart) << 8) | bda_byte(bda::kCursorEnd));
      break;
    case 0x0B:
      if (kind_ != AdapterKind::Mda && kind_ != AdapterKind::Hercules) bios_cga_colours(r.bh(), r.bl());
      break;
    case 0x0F:
      r.set_al(bda_byte(bda::kVideoMode));
      r.set_ah(static_cast<std::uint8_t>(bda_word(bda::kColumns)));
      r.set_bh(bda_byte(bda::kActivePage));
      break;
    case 0x10: bios_palette_service(r); break;
    case 0x12:
      if (r.bl() == 0x10 && is_ega_class()) {
        r.set_bh(regs_.programmed_mode == 7 ? 1 : 0);
        r.set_bl(3);  // 256K of video memory
        r.cx = 0x0009;
      }
      break;
    case 0x1A:
      // AL becomes 0x1A only on a VGA. Other cards leave the registers as they were, which tells a
      // caller the service is absent.
      if (r.al() == 0x00 && kind_ == AdapterKind::Vga) {
        r.set_al(0x1A);
        r.bx = regs_.programmed_mode == 7 ? 0x0007 : 0x0008;
      }
      break;
    default: break;
  }
}

}  // namespace kelv::video::pc
