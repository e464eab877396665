/*
 * Turns PC text attributes and 24-bit pixels into colour numbers and styles a terminal can show.
 * Text goes through cell_style, which either renumbers the colours for ANSI or replaces them with
 * bold, underline and reverse. Pixels go through nearest_ansi or nearest_256, which search fixed
 * palettes by one weighted distance. Nothing here keeps state between calls.
 */
#include "runtime/terminal/terminal_colors.hpp"

#include <climits>
#include <cstdlib>

namespace kelv::rt {
namespace {

constexpr std::uint32_t kCga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                    0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                    0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
// xterm's values of the 16 ANSI colours.
constexpr std::uint32_t kAnsi[16] = {0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD,
                                     0x00CDCD, 0xE5E5E5, 0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00,
                                     0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Squared difference weighted by channel, green most and blue least; the largest result, 9 * 255 *
// 255 = 585225, fits an int.
int distance(std::uint32_t a, std::uint32_t b) {
  int dr = int((a >> 16) & 255) - int((b >> 16) & 255);
  int dg = int((a >> 8) & 255) - int((b >> 8) & 255);
  int db = int(a & 255) - int(b & 255);
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

}  // namespace

std::uint32_t cga_rgb(int n) { return kCga[n & 15]; }

// Swaps the blue and red bits and keeps the bright bit: CGA 14 has 6 in its low bits, which maps
// to 3, and 3 | 8 gives ANSI 11.
int cga_to_ansi(int n) {
  static constexpr int map[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return map[n & 7] | (n & 8);
}

int nearest_ansi(std::uint32_t rgb, int count) {
  int best = 0, best_d = INT_MAX;
  for (int i = 0; i < count && i < 16; ++i) {
    int d = distance(rgb, kAnsi[i]);
    // Strictly less, so of equally near colours the lowest number wins.
    if (d < best_d) best_d = d, best = i;
  }
  return best;
}

int nearest_256(std::uint32_t rgb) {
  auto level = [](int v) {
    int best = 0;
    for (int i = 1; i < 6; ++i)
      if (std::abs(kCubeLevels[i] - v) < std::abs(kCubeLevels[best] - v)) best = i;
    return best;
  };
  int r = level(int((rgb >> 16) & 255)), g = level(int((rgb >> 8) & 255)), b = level(int(rgb & 255));
  int cube = 16 + 36 * r + 6 * g + b;
  std::uint32_t cube_rgb = std::uint32_t(kCubeLevels[r]) << 16 | std::uint32_t(kCubeLevels[g]) << 8 |
                           std::uint32_t(kCubeLevels[b]);
  int grey_avg = int(((rgb >> 16) & 255) + ((rgb >> 8) & 255) + (rgb & 255)) / 3;
  // The ramp runs from 8 to 238 in steps of 10: 0x808080 averages 128, so gi is 12 and colour 244
  // matches exactly, where the cube comes no nearer than 135 a channel.
  int gi = grey_avg < 8 ? 0 : grey_avg > 238 ? 23 : (grey_avg - 8) / 10;
  std::uint32_t g8 = std::uint32_t(8 + 10 * gi);
  std::uint32_t grey_rgb = g8 << 16 | g8 << 8 | g8;
  int best = distance(rgb, cube_rgb) <= distance(rgb, grey_rgb) ? cube : 232 + gi;
  int best_d = best == cube ? distance(rgb, cube_rgb) : distance(rgb, grey_rgb);
  int ansi = nearest_ansi(rgb, 16);
  return distance(rgb, kAnsi[ansi]) < best_d ? ansi : best;
}

CellStyle cell_style(std::uint8_t attr, StyleMode mode) {
  int fg = attr & 15, bg = (attr >> 4) & 7;
  CellStyle s;
  s.blink = attr & 0x80;
  switch (mode) {
    case StyleMode::Colour:
      s.fg = cga_to_ansi(fg);
      s.bg = cga_to_ansi(bg);
      break;
    case StyleMode::Monochrome:
      s.bold = fg & 8;
      // The mask 0x77 leaves out the bright and blink bits, so 0x08 is invisible too.
      if ((attr & 0x77) == 0x00) s.invisible = true;
      else if ((attr & 0x77) == 0x70) s.reverse = true;
      else if ((fg & 7) == 1 && bg == 0) s.underline = true;
      break;
    case StyleMode::NoColour:
      // As a monochrome screen shows the schemes: a coloured background is a panel in
      // reverse, black-background text (the light bar, the input field) plain, so a bar
      // stands out from its panel and a box from the work area around it.
      s.bold = fg & 8;
      if (bg != 0) s.reverse = true;
      else if (fg == 0) s.invisible = true;
      break;
  }
  return s;
}

}  // namespace kelv::rt
