/*
 * Carries a picture's colours to the card by three routes. CGA modes use the set-palette routine,
 * sixteen-colour modes write the attribute registers, and mode 19 loads the DAC. The first two
 * read a header already in emulated memory, while the third opens the file itself.
 */
#include "video/slide_colours.hpp"

namespace kelv::video {
namespace {

std::uint8_t level_bits(std::uint8_t byte, std::uint8_t low, std::uint8_t high) {
  // Accepts 8-bit levels and six-bit levels times four; other values count as off. Red 0xAA with
  // green 0x55 gives 0x04 | 0x10 = 0x14.
  switch (byte) {
    case 0x55:
    case 0x54: return high;
    case 0xAA:
    case 0xA8: return low;
    case 0xFF:
    case 0xFC: return static_cast<std::uint8_t>(low | high);
    default: return 0;
  }
}

}  // namespace

void set_cga_colours(VideoState& v, const pcx::Header& h, int mode) {
  const std::uint16_t background = (h.byte(pcx::kPaletteAt) >> 4) & 0x0F;
  call_set_palette(v.pc, v.current, {0, background, 0, 0});
  if (mode == 4) {
    // The top three bits: 0xA0 gives 5.
    const std::uint16_t select = (h.byte(pcx::kPaletteAt + 3) / 32) & 7;
    call_set_palette(v.pc, v.current, {1, select, 0, 0});
  }
}

std::uint8_t ega_palette_value(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return static_cast<std::uint8_t>(level_bits(red, 0x04, 0x20) | level_bits(green, 0x02, 0x10) |
                                   level_bits(blue, 0x01, 0x08));
}

void set_sixteen_colour_palette(pc::EmulatedPc& pc, const pcx::Header& h) {
  const auto status_port = static_cast<std::uint16_t>(pc.bda_word(pc::bda::kCrtcPort) + 6);
  for (std::uint8_t i = 0; i < 16; ++i) {
    const std::uint16_t at = static_cast<std::uint16_t>(pcx::kPaletteAt + 3 * i);
    const std::uint8_t value = ega_palette_value(h.byte(at), h.byte(at + 1), h.byte(at + 2));
    // The index/data sequence on 3C0h must not be broken by an interrupt.
    pc.disable_interrupts();
    // Reading the status port makes the next write to 3C0h an index.
    pc.in(status_port);
    pc.out(0x3C0, i);
    pc.out(0x3C0, value);
    pc.in(status_port);
    // Bit 5 gives the palette back to the display, which stays dark without it.
    pc.out(0x3C0, 0x20);
    pc.enable_interrupts();
  }
}

void set_vga_palette_from_file(VideoState& v, const std::string& name) {
  pc::EmulatedPc& pc = v.pc;
  std::optional<int> file = pc.dos_open(name);
  if (!file) return;
  if (!v.vga_palette) v.vga_palette = pc.allocate(pcx::kVgaPaletteSize);
  std::optional<std::uint16_t> got;
  if (v.vga_palette && pc.dos_seek(*file, 2, -pcx::kVgaPaletteSize)) {
    got = pc.dos_read(*file, *v.vga_palette, pcx::kVgaPaletteSize);
  }
  if (got && *got == pcx::kVgaPaletteSize) {
    pc.out(0x3C8, 0);
    for (std::uint16_t i = 0; i < pcx::kVgaPaletteSize; ++i) {
      // The DAC takes six bits, so 0xFF becomes 63.
      pc.out(0x3C9, static_cast<std::uint8_t>(pc.read_byte(v.vga_palette->plus(i)) >> 2));
    }
  }
  pc.dos_close(*file);
}

}  // namespace kelv::video
