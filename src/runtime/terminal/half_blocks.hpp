#pragma once
// A picture scaled to a grid of terminal cells, each cell showing two pixels stacked:
// the upper half block in the top pixel's colour over the bottom pixel's colour.

#include <cstdint>
#include <vector>

#include "runtime/screen/frame.hpp"

namespace kelv::rt {

struct HalfBlock {
  std::uint32_t top = 0, bottom = 0;  // 0xRRGGBB
  bool operator==(const HalfBlock&) const = default;
};

// picture sampled (nearest pixel) onto cols x rows cells, row by row; black where the
// picture has no pixels.
std::vector<HalfBlock> half_blocks(const PixelFrame& picture, int cols, int rows);

}  // namespace kelv::rt
