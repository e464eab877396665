/*
 * Maps a BIOS mode number to its screen layout through a fixed table, without any state.
 */
#include "video/pc/mode_geometry.hpp"

namespace kelv::video::pc {

ModeGeometry mode_geometry(std::uint8_t mode) {
  // Values follow the field order of ModeGeometry: mode 4 is graphics, 40 columns, segment B800h,
  // 320 by 200, 4 colours.
  switch (mode) {
    case 0: return {true, 40, 0xB800, 0, 0, 16, 0x2C};
    case 1: return {true, 40, 0xB800, 0, 0, 16, 0x28};
    case 2: return {true, 80, 0xB800, 0, 0, 16, 0x2D};
    case 4: return {false, 40, 0xB800, 320, 200, 4, 0x2A};
    case 5: return {false, 40, 0xB800, 320, 200, 4, 0x2E};
    case 6: return {false, 80, 0xB800, 640, 200, 2, 0x1E};
    case 7: return {true, 80, 0xB000, 0, 0, 2, 0x29};
    case 13: return {false, 40, 0xA000, 320, 200, 16, 0x29};
    case 14: return {false, 80, 0xA000, 640, 200, 16, 0x29};
    case 15: return {false, 80, 0xA000, 640, 350, 2, 0x29};
    case 16: return {false, 80, 0xA000, 640, 350, 16, 0x29};
    case 17: return {false, 80, 0xA000, 640, 480, 2, 0x29};
    case 18: return {false, 80, 0xA000, 640, 480, 16, 0x29};
    case 19: return {false, 40, 0xA000, 320, 200, 256, 0x29};
    // Mode 3 has no case of its own and lands here, as do 8 to 12.
    default: return {true, 80, 0xB800, 0, 0, 16, 0x29};
  }
}

}  // namespace kelv::video::pc
