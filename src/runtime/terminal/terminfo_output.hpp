#pragma once
// Terminal capabilities written straight to standard output, outside curses mode (the
// curses headers' capability macros stay out of every other file).

namespace kelv::rt {

// Writes capability string cap (with its padding) to standard output; nothing for null.
void put_capability(const char* cap);

}  // namespace kelv::rt
