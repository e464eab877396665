/*
 * Turns the emulated card's registers and video memory into a picture of what its monitor would
 * show. capture_frame picks a decoder by adapter; each decoder first checks whether the display is
 * switched off, then whether the card is in text or graphics, and hands over to text_frame or
 * pixel_frame. The graphics decoders supply a function that finds the colour of one pixel, and
 * pixel_frame calls it for the whole picture. The machine is only read, and nothing is kept
 * between calls. An empty DisplayFrame means a blank screen.
 */
#include "video/display_frame.hpp"

#include <array>
#include <functional>

#include "video/pc/mode_geometry.hpp"

namespace kelv::video {
namespace {

using pc::AdapterKind;

constexpr std::array<std::uint32_t, 16> kCgaColours{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
constexpr std::uint32_t kMonoGreen = 0x33FF66;

// Bits 0 to 2 give blue, green and red at two thirds strength, and bits 3 to 5 add one third to
// the same colours. The value 0x14 has bits 2 and 4 set: red 0xAA and green 0x55, which is the
// brown 0xAA5500.
std::uint32_t ega_colour(std::uint8_t v) {
  auto level = [&](int primary, int secondary) {
    return static_cast<std::uint32_t>(((v >> primary) & 1) * 0xAA + ((v >> secondary) & 1) * 0x55);
  };
  return (level(2, 5) << 16) | (level(1, 4) << 8) | level(0, 3);
}

// Stretches the DAC's six-bit parts to eight bits, so 63 becomes 255 and 42 becomes 170 (0xAA).
std::uint32_t dac_colour(const std::array<std::uint8_t, 3>& c) {
  auto scale = [](std::uint8_t six) { return static_cast<std::uint32_t>((six & 0x3F) * 255 / 63); };
  return (scale(c[0]) << 16) | (scale(c[1]) << 8) | scale(c[2]);
}

DisplayFrame text_frame(const pc::EmulatedPc& pc, std::uint16_t segment, int columns, bool mono) {
  DisplayFrame f;
  f.kind = DisplayFrame::Kind::Text;
  f.columns = columns;
  f.rows = 25;
  f.monochrome = mono;
  f.cells.resize(static_cast<std::size_t>(columns * 25));
  for (int i = 0; i < columns * 25; ++i) {
    pc::FarAddress at{segment, static_cast<std::uint16_t>(2 * i)};
    f.cells[static_cast<std::size_t>(i)] = {pc.read_byte(at), pc.read_byte(at.plus(1))};
  }
  // The BIOS data area keeps one cursor word per page, row in the high byte and column in the low
  // one: 0x0C05 is row 12, column 5. The mask keeps the page within the eight slots.
  const std::uint16_t position = pc.bda_word(pc::bda::kCursorPositions + 2 * (pc.bda_byte(pc::bda::kActivePage) & 7));
  f.cursor_row = position >> 8;
  f.cursor_column = position & 0xFF;
  f.cursor_visible = (pc.bda_byte(pc::bda::kCursorStart) & 0x20) == 0;
  return f;
}

DisplayFrame pixel_frame(int width, int height, const std::function<std::uint32_t(int, int)>& colour) {
  DisplayFrame f;
  f.kind = DisplayFrame::Kind::Pixels;
  f.width = width;
  f.height = height;
  f.pixels.resize(static_cast<std::size_t>(width * height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) f.pixels[static_cast<std::size_t>(y * width + x)] = colour(x, y);
  }
  return f;
}

// The colour number of a pixel in the CGA's interleaved modes (4 and 5: two bits, 6: one).
int cga_pixel(const pc::EmulatedPc& pc, int x, int y, bool two_bits) {
  // Even rows start at offset 0 and odd rows at 0x2000, 80 bytes each, so row 3 begins at 0x2000 +
  // 80. The leftmost pixel sits in the highest bits: with two bits per pixel, x = 5 is in byte 1,
  // shifted down by 4.
  const auto row = static_cast<std::uint16_t>((y & 1) * 0x2000 + (y / 2) * 80);
  if (two_bits) {
    std::uint8_t b = pc.read_byte({0xB800, static_cast<std::uint16_t>(row + x / 4)});
    return (b >> (6 - 2 * (x & 3))) & 3;
  }
  std::uint8_t b = pc.read_byte({0xB800, static_cast<std::uint16_t>(row + x / 8)});
  return (b >> (7 - (x & 7))) & 1;
}

DisplayFrame cga_frame(const pc::EmulatedPc& pc) {
  const auto& r = pc.registers();
  // Bit 0x08 switches the picture on. Without it the frame is blank, whatever the memory holds.
  if (!(r.cga_mode_control & 0x08)) return {};
  if (!(r.cga_mode_control & 0x02)) return text_frame(pc, 0xB800, (r.cga_mode_control & 1) ? 80 : 40, false);
  const std::uint8_t s = r.cga_colour_select;
  if (r.cga_mode_control & 0x10) {
    return pixel_frame(640, 200, [&](int x, int y) {
      return cga_pixel(pc, x, y, false) ? kCgaColours[s & 0x0F] : 0u;
    });
  }
  const int bright = (s & 0x10) ? 8 : 0;
  // The mode control bit 0x04 wins over the palette bit 0x20 of the colour select. With that bit
  // clear and a select of 0x30, pixels 1 to 3 show colours 11, 13 and 15; pixel 0 takes the low
  // four bits, here black.
  std::array<int, 3> palette = (r.cga_mode_control & 0x04) ? std::array<int, 3>{3, 4, 7}
                               : (s & 0x20)                ? std::array<int, 3>{3, 5, 7}
                                                           : std::array<int, 3>{2, 4, 6};
  return pixel_frame(320, 200, [&](int x, int y) {
    int c = cga_pixel(pc, x, y, true);
    return c == 0 ? kCgaColours[s & 0x0F] : kCgaColours[palette[c - 1] + bright];
  });
}

DisplayFrame mono_frame(const pc::EmulatedPc& pc) {
  const auto& r = pc.registers();
  if (!(r.mono_mode_control & 0x08)) return {};
  // Graphics needs both the mode bit and the permission in the configuration register; with one
  // missing, the card is read as text. The second page at 0xB800 likewise needs a bit in each
  // register.
  const bool graphics = pc.adapter() == AdapterKind::Hercules && (r.mono_mode_control & 0x02) &&
                        (r.hercules_config & 0x01);
  if (!graphics) return text_frame(pc, 0xB000, 80, true);
  const std::uint16_t segment = ((r.mono_mode_control & 0x80) && (r.hercules_config & 0x02)) ? 0xB800 : 0xB000;
  return pixel_frame(720, 348, [&](int x, int y) {
    // Rows are spread over four banks of 0x2000 bytes, 90 bytes a row: row 5 starts at 0x2000 +
    // 90.
    std::uint8_t b = pc.read_byte({segment, static_cast<std::uint16_t>((y & 3) * 0x2000 + (y / 4) * 90 + x / 8)});
    return ((b >> (7 - (x & 7))) & 1) ? kMonoGreen : 0u;
  });
}

DisplayFrame ega_frame(const pc::EmulatedPc& pc) {
  const auto& r = pc.registers();
  const bool vga = pc.adapter() == AdapterKind::Vga;
  if ((vga && (r.sequencer[1] & 0x20)) || !(r.attribute_index & 0x20)) return {};
  auto colour = [&](std::uint8_t attribute_value) {
    return vga ? dac_colour(r.dac[attribute_value]) : ega_colour(attribute_value);
  };
  auto palette = [&](int index) { return colour(r.attribute[static_cast<std::size_t>(index & 15)]); };
  const std::uint8_t mode = r.programmed_mode;
  const pc::ModeGeometry g = pc::mode_geometry(mode);
  if (g.text) {
    // A text screen whose sixteen palette entries all come out black counts as blank.
    bool all_black = true;
    for (int i = 0; i < 16; ++i) all_black = all_black && colour(r.attribute[static_cast<std::size_t>(i)]) == 0;
    if (all_black) return {};
    return text_frame(pc, g.segment, g.columns, mode == 7);
  }
  // These modes keep the CGA memory layout, but the pixel's number goes through the palette
  // registers instead of the fixed CGA colours.
  if (mode == 4 || mode == 5 || mode == 6) {
    return pixel_frame(g.width, g.height, [&](int x, int y) { return palette(cga_pixel(pc, x, y, mode != 6)); });
  }
  // One byte per pixel, spread over the planes by the low two bits of the offset; the byte indexes
  // the DAC directly, past the attribute registers. The highest offset, 63999, fits 16 bits.
  if (mode == 19) {
    return pixel_frame(320, 200, [&](int x, int y) {
      const auto o = static_cast<std::uint16_t>(y * 320 + x);
      return dac_colour(r.dac[pc.plane_byte(o & 3, o)]);
    });
  }
  const int bytes_per_row = g.width / 8;
  return pixel_frame(g.width, g.height, [&](int x, int y) {
    const auto o = static_cast<std::uint16_t>(y * bytes_per_row + x / 8);
    int index = 0;
    // Each plane gives one bit of the index, plane 0 the lowest. For x = 10 that is bit 5 of byte
    // 1; set in planes 0 and 2 only, it gives index 5.
    for (int p = 0; p < 4; ++p) index |= ((pc.plane_byte(p, o) >> (7 - (x & 7))) & 1) << p;
    // Two-colour modes take only planes 0 and 2 into account.
    if (g.colours == 2) index &= 0x05;
    return palette(index);
  });
}

}  // namespace

DisplayFrame capture_frame(const pc::EmulatedPc& pc) {
  switch (pc.adapter()) {
    case AdapterKind::Mda:
    case AdapterKind::Hercules: return mono_frame(pc);
    case AdapterKind::Cga: return cga_frame(pc);
    case AdapterKind::Ega:
    case AdapterKind::Vga: return ega_frame(pc);
  }
  return {};
}

}  // namespace kelv::video
