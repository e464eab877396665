#pragma once
// Writes a 320x200 four-colour picture as a PCX file of the CGA kind: one plane, two
// bits per pixel, 80 bytes a row, each row run-length encoded on its own.

#include <cstdint>
#include <string>

#include "canvas.hpp"

namespace kelv::tools {

struct CgaColours {
  std::uint8_t background = 1;  // colour 0 of the picture, one of the 16 CGA colours
  bool bright = true;           // the intensity bit of colours 1 to 3
  bool second_palette = true;   // cyan, magenta, white (else green, red, brown)
};

// The whole file: the 128-byte header, then the encoded rows.
std::string encode_cga_pcx(const Canvas& picture, CgaColours colours);

}  // namespace kelv::tools
