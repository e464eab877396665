#pragma once
// The three ways a slide's decoded rows reach video memory. Each decodes rows 0 to Ymax
// and stops early, leaving the rest of the screen as it was, when the data ends.

#include "video/pcx_header.hpp"
#include "video/run_length_reader.hpp"
#include "video/video_state.hpp"

namespace kelv::video {

// Modes 4, 6 and 200: each row at the address the record's line-address routine gives.
void decode_lines(VideoState& v, const pcx::Header& h, RunLengthReader& in);
// Modes 13, 14, 16, 18: each row's planes one after another, through the map mask.
void decode_planes(pc::EmulatedPc& pc, const pcx::Header& h, RunLengthReader& in);
// Mode 19: the rows one after another from A000:0000, a byte per pixel.
void decode_bytes(pc::EmulatedPc& pc, const pcx::Header& h, RunLengthReader& in);

}  // namespace kelv::video
