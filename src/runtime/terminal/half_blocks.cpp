/*
 * Samples a picture at two heights per cell; an empty or short pixel buffer leaves the cells
 * black.
 */
#include "runtime/terminal/half_blocks.hpp"

namespace kelv::rt {

std::vector<HalfBlock> half_blocks(const PixelFrame& p, int cols, int rows) {
  std::vector<HalfBlock> cells(std::size_t(cols > 0 && rows > 0 ? cols * rows : 0));
  if (p.width <= 0 || p.height <= 0 || p.rgb.size() < std::size_t(p.width) * std::size_t(p.height))
    return cells;
  auto pixel = [&](int x, int half_row) {
    // Half rows end at 2 * rows - 1, which keeps y below height: height 100, rows 25, half row 49
    // gives 98.
    int y = int(std::int64_t(half_row) * p.height / (2 * rows));
    return p.rgb[std::size_t(y) * std::size_t(p.width) + std::size_t(x)];
  };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      int x = int(std::int64_t(c) * p.width / cols);
      cells[std::size_t(r * cols + c)] = {pixel(x, 2 * r), pixel(x, 2 * r + 1)};
    }
  return cells;
}

}  // namespace kelv::rt
