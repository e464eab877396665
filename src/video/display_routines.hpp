#pragma once
// The internal routines of the display library: adapter detection, the current-mode
// query, the set-mode routine (Hercules graphics included) and the card tests the slide
// loader uses.

#include <cstdint>

#include "video/video_state.hpp"

namespace kelv::video {

enum class AdapterType { Monochrome = 1, Cga = 2, Ega = 3, Vga = 4 };

struct Detection {
  AdapterType type;
  std::uint16_t text_segment;  // B000h in BIOS mode 7, else B800h
  std::uint8_t bios_mode;
  std::uint8_t active_page;
};

// Finds the card afresh through the BIOS (display combination, EGA configuration, mode).
Detection detect_adapter(pc::EmulatedPc& pc);
// True when interrupt 10h AX=1A00h answers AL=1Ah.
bool vga_present(pc::EmulatedPc& pc);
// True when interrupt 10h AH=12h BL=10h changes BL.
bool ega_or_better(pc::EmulatedPc& pc);
// True in BIOS mode 7 when bit 7 of port 3BAh changes at least 10 times in 32768 reads.
bool hercules_detected(pc::EmulatedPc& pc);

// 200 in Hercules graphics, else the BIOS mode (stored in the current record).
int current_mode(VideoState& v);
// Sets mode m as the table prescribes (-1 only asks; unknown modes change nothing but
// the equipment word) and returns the mode in force before.
int set_mode(VideoState& v, int m);

}  // namespace kelv::video
