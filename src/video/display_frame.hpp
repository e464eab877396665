#pragma once
// What the emulated display shows at a moment, for the terminal to draw: nothing (the
// screen is blanked), text cells, or a picture in 24-bit colour.

#include <cstdint>
#include <vector>

#include "video/pc/emulated_pc.hpp"

namespace kelv::video {

struct TextCell {
  std::uint8_t character = ' ';  // code page 437
  std::uint8_t attribute = 0x07;
  bool operator==(const TextCell&) const = default;
};

struct DisplayFrame {
  enum class Kind { Blank, Text, Pixels };
  Kind kind = Kind::Blank;

  // Text: rows x columns cells, row by row (25 rows; 80 columns, or 40 in modes 0 and 1).
  int columns = 0, rows = 0;
  std::vector<TextCell> cells;
  bool monochrome = false;  // attributes are the monochrome card's (underline, bright)
  int cursor_row = 0, cursor_column = 0;
  bool cursor_visible = false;

  // Pixels: width x height values 0xRRGGBB, row by row.
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;

  const TextCell& cell(int row, int column) const { return cells[row * columns + column]; }
  std::uint32_t pixel(int x, int y) const { return pixels[y * width + x]; }
};

// The frame the card shows now, from its registers and video memory.
DisplayFrame capture_frame(const pc::EmulatedPc& pc);

}  // namespace kelv::video
