#pragma once
// What the display library keeps between calls, over the emulated PC it drives.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "video/mode_record.hpp"
#include "video/pc/emulated_pc.hpp"

namespace kelv::video {

// The screen blanking state of VIDEO.
struct BlankingState {
  std::uint8_t cursor_row = 0, cursor_column = 0;
  std::uint8_t cursor_start = 0, cursor_end = 0;
  bool blanked = false;  // EGA only: the palette is black
  std::array<std::uint8_t, 17> saved_palette{};  // 16 palette registers, then the border
};

struct VideoState {
  // The library drives pc, which must outlive it.
  explicit VideoState(pc::EmulatedPc& pc) : pc(pc), current(mode_table_entry(0)) {}
  VideoState(const VideoState&) = delete;
  VideoState& operator=(const VideoState&) = delete;

  pc::EmulatedPc& pc;
  ModeRecord current;  // the mode last set through the set-mode routine
  BlankingState blanking;
  // The slide loader's header buffer: taken on its first call, kept to the end.
  std::optional<pc::FarAddress> slide_header;
  // The library's own data in conventional memory, taken on first use: the copy of the
  // EGA save pointer table, the black palette and the palette handed back on "on".
  std::optional<pc::FarAddress> static_area;
  // The 768-byte buffer for a 256-colour palette, taken on first use.
  std::optional<pc::FarAddress> vga_palette;
  // Told the cursor row and column when VIDEO puts the cursor back (the run time's
  // screen services follow the cursor through it).
  std::function<void(int row, int column)> cursor_moved;
};

}  // namespace kelv::video
