#pragma once
// Colour strings such as "W+/B,GR+/N": a standard pair, an enhanced pair and up to three
// more (border, background, unselected), each foreground/background in the letters
// N B G BG R RB GR W, with + for bright, * for blink and the monochrome letters U
// (underline), I (inverse) and X (blank). Attributes are PC (CGA numbered) bytes:
// foreground in bits 0-3, background in bits 4-6, blink in bit 7.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelv::rt {

struct ColorSpec {
  static constexpr int kPairs = 5;
  std::array<std::uint8_t, kPairs> attrs{0x07, 0x70, 0x00, 0x00, 0x70};
  // The text the colour was set with, as SETCOLOR() gives it back.
  std::string text = "W/N,N/W,N,N,N/W";

  // The attribute of the standard pair (output) and of the enhanced pair (input fields,
  // menu bars).
  std::uint8_t standard() const { return attrs[0]; }
  std::uint8_t enhanced() const { return attrs[1]; }
};

// The attribute of one pair such as "GR+/N" or "W*/B"; an empty side is black.
std::uint8_t parse_color_pair(std::string_view pair);

// text applied over current: each pair given replaces the one at its place, an empty
// pair (",N/W") or a missing one keeps current's. The result carries text verbatim when
// it names every pair it changes, else the merged pairs spelled out.
ColorSpec parse_color(std::string_view text, const ColorSpec& current);

// One attribute spelled as a colour pair ("W+/B").
std::string color_pair_text(std::uint8_t attr);

}  // namespace kelv::rt
