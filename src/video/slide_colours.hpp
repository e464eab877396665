#pragma once
// The colours the slide loader sets from a picture before decoding it.

#include <cstdint>
#include <string>

#include "video/pcx_header.hpp"
#include "video/video_state.hpp"

namespace kelv::video {

// Modes 4 and 6: background from the first palette byte; in mode 4 also palette,
// intensity and colour burst from the fourth. Through the record's set-palette routine.
void set_cga_colours(VideoState& v, const pcx::Header& h, int mode);

// The EGA palette value (bits rgbRGB) of a header palette entry.
std::uint8_t ega_palette_value(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// Modes 13, 14, 16, 18: the sixteen header colours, straight into the attribute
// controller's palette registers.
void set_sixteen_colour_palette(pc::EmulatedPc& pc, const pcx::Header& h);

// Mode 19: the VGA colour registers from the last 768 bytes of file `name`. A file that
// cannot be opened or holds fewer than 768 bytes leaves the colours as they are.
void set_vga_palette_from_file(VideoState& v, const std::string& name);

}  // namespace kelv::video
