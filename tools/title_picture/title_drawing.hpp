#pragma once
// The title picture: the program's name under a radio mast sending out waves, and a
// tuning dial below.

#include "canvas.hpp"

namespace kelv::tools {

// Colours: 0 background, 1 cyan, 2 magenta, 3 white (the CGA's second palette).
Canvas draw_title();

}  // namespace kelv::tools
