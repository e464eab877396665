#pragma once
// How each BIOS video mode lays out the screen: shared by the BIOS, which sets the mode
// up, and the frame, which shows it.

#include <cstdint>

namespace kelv::video::pc {

struct ModeGeometry {
  bool text = true;
  std::uint16_t columns = 80;       // text columns (the BIOS's count in graphics modes too)
  std::uint16_t segment = 0xB800;   // where the screen starts in memory
  int width = 0, height = 0;        // pixels, in graphics modes
  int colours = 16;
  std::uint8_t mode_control = 0;    // the CGA/MDA mode-control value the BIOS writes
};

// The layout of a BIOS mode; modes the BIOS does not know are laid out as mode 3.
ModeGeometry mode_geometry(std::uint8_t mode);

}  // namespace kelv::video::pc
