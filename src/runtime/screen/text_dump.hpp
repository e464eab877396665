#pragma once
// A text frame as 25 UTF-8 lines joined with '\n', trailing blanks and empty
// rows removed: the form
// golden screen dumps are compared in.

#include <string>

#include "runtime/screen/frame.hpp"

namespace kelv::rt {

std::string text_dump(const TextFrame& frame);

// One row of the frame as UTF-8, all 80 columns.
std::string row_text(const TextFrame& frame, int row);

}  // namespace kelv::rt
