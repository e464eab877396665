#pragma once
// How PC attributes and 24-bit pixels become terminal colours and styles. The PC numbers
// its colours blue-first (CGA), terminals red-first (ANSI); bright colours are 8-15 on
// both.

#include <cstdint>

namespace kelv::rt {

// The 0xRRGGBB value of CGA colour n (0-15).
std::uint32_t cga_rgb(int n);
// The ANSI number (0-15) of CGA colour n (0-15).
int cga_to_ansi(int n);
// The nearest of the xterm 256 colours (standard 16, the 6x6x6 cube, the grey ramp).
int nearest_256(std::uint32_t rgb);
// The nearest of the first `count` ANSI colours (8 or 16), by their usual values.
int nearest_ansi(std::uint32_t rgb, int count);

enum class StyleMode {
  Colour,      // foreground and background colours (bright foreground through the colour)
  Monochrome,  // a monochrome adapter: underline, bright and reverse from the attribute
  NoColour,    // no colours: bold for a bright foreground, reverse for any but a black background
};

struct CellStyle {
  int fg = 7, bg = 0;  // ANSI numbers 0-15 (Colour mode only)
  bool bold = false, underline = false, reverse = false, blink = false, invisible = false;
  bool operator==(const CellStyle&) const = default;
};

// How attribute attr is drawn in mode.
CellStyle cell_style(std::uint8_t attr, StyleMode mode);

}  // namespace kelv::rt
