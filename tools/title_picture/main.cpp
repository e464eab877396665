// Draws the title picture and writes it to the file named on the command line.

#include <cstdio>
#include <fstream>
#include <iostream>

#include "pcx_writer.hpp"
#include "title_drawing.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kelv_title_picture OUTPUT\n";
    return 2;
  }
  // The empty braces take the CgaColours defaults, whose cyan, magenta and white fit the colour
  // numbers draw_title() uses.
  const std::string bytes = kelv::tools::encode_cga_pcx(kelv::tools::draw_title(), {});
  const std::string temporary = std::string(argv[1]) + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::cerr << "kelv_title_picture: cannot write " << temporary << "\n";
      return 1;
    }
  }
  // The stream was closed at the end of the block above, before the rename; a write error seen
  // there returns early and leaves an existing output untouched.
  if (std::rename(temporary.c_str(), argv[1]) != 0) {
    std::cerr << "kelv_title_picture: cannot replace " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
