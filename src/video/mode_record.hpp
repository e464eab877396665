#pragma once
// The display mode record and the table of twelve records the set-mode routine copies
// from, with the two routine slots the slide loader calls.

#include <array>
#include <cstdint>

#include "video/pc/emulated_pc.hpp"

namespace kelv::video {

// What a routine slot of a record names.
enum class Routine : std::uint8_t {
  None,              // does nothing and returns 0
  CgaPalette,        // selector, value, BIOS flag
  EgaPaletteRegister,  // register, value
  VgaColourRegister,   // register, green, blue, red
  CgaLineAddress,
  HerculesLineAddress,
};

enum Slot { kSetPixel, kReadPixel, kWriteChar, kSetColour, kSetPalette, kClearScreen, kLineAddress };

struct ModeRecord {
  std::uint8_t index = 0;
  std::array<Routine, 7> slots{};
  std::uint8_t bios_mode = 0;
  std::int16_t max_x = 0;
  std::int16_t max_y = 0;
  std::uint16_t max_colour = 0;
  std::uint8_t bytes_per_row = 0;
  bool operator==(const ModeRecord&) const = default;
};

// Entry i (0 to 11) of the display mode table.
const ModeRecord& mode_table_entry(int i);

constexpr int kHerculesEntry = 2;

// Calls the record's set-palette routine with up to four 16-bit arguments in the order
// the routine takes them; returns the routine's result (0 for None).
int call_set_palette(pc::EmulatedPc& pc, const ModeRecord& record, std::array<std::uint16_t, 4> args);

// The video memory address of pixel (x, y) by the record's line-address routine.
pc::FarAddress line_address(const ModeRecord& record, std::uint16_t x, std::uint16_t y);

}  // namespace kelv::video
