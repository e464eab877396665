#pragma once
// What the terminal is asked to show: the 80x25 text cells, nothing at all (a blanked
// display), or a picture of 24-bit pixels. The screen hands text frames over; the display
// layer may hand over the other two kinds.

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

namespace kelv::rt {

constexpr int kScreenRows = 25;
constexpr int kScreenCols = 80;

struct Cell {
  std::uint8_t ch = ' ';     // code page 437
  std::uint8_t attr = 0x07;  // PC attribute byte
  bool operator==(const Cell&) const = default;
};

struct TextFrame {
  std::array<Cell, kScreenRows * kScreenCols> cells{};
  int cursor_row = 0, cursor_col = 0;
  bool cursor_visible = false;
  // Attributes as a monochrome adapter shows them (underline, bright, reverse).
  bool monochrome = false;

  // The cell at (row, col), which must be on the screen.
  const Cell& at(int row, int col) const { return cells[row * kScreenCols + col]; }
  Cell& at(int row, int col) { return cells[row * kScreenCols + col]; }
};

struct BlankFrame {};

struct PixelFrame {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;  // width * height values 0xRRGGBB, row by row
};

using Frame = std::variant<TextFrame, BlankFrame, PixelFrame>;

// Whatever shows frames: the terminal backends, or a display layer in front of them.
class FrameSink {
 public:
  virtual ~FrameSink() = default;
  // Shows frame until the next call replaces it.
  virtual void present(const Frame& frame) = 0;
};

}  // namespace kelv::rt
