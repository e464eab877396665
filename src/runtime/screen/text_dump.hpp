#pragma once
// A text frame as 25 UTF-8 lines joined with '\n', trailing blanks and empty
// rows removed: the form
// golden screen dumps are compared in.

#include <string>

#include "runtime/screen/frame.hpp"

namespace kelv::rt {

std::string text_dump(const TextFrame& frame);

// The attributes of a rectangle, two hex digits per cell separated by blanks, one line
// per row: the colour half of a golden dump.
std::string attr_dump(const TextFrame& frame, int top, int left, int bottom, int right);

// One row of the frame as UTF-8, all 80 columns.
std::string row_text(const TextFrame& frame, int row);

}  // namespace kelv::rt
