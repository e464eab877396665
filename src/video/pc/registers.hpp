#pragma once
// The CPU registers a BIOS or DOS call reads and writes, and real-mode addresses.

#include <cstdint>

namespace kelv::video::pc {

struct Registers {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, ds = 0, es = 0;
  bool carry = false;  // set by DOS on failure; ax then holds the error number

  std::uint8_t ah() const { return ax >> 8; }
  std::uint8_t al() const { return ax & 0xFF; }
  std::uint8_t bh() const { return bx >> 8; }
  std::uint8_t bl() const { return bx & 0xFF; }
  std::uint8_t ch() const { return cx >> 8; }
  std::uint8_t cl() const { return cx & 0xFF; }
  std::uint8_t dh() const { return dx >> 8; }
  std::uint8_t dl() const { return dx & 0xFF; }
  void set_ah(std::uint8_t v) { ax = std::uint16_t((ax & 0x00FF) | (v << 8)); }
  void set_al(std::uint8_t v) { ax = std::uint16_t((ax & 0xFF00) | v); }
  void set_bh(std::uint8_t v) { bx = std::uint16_t((bx & 0x00FF) | (v << 8)); }
  void set_bl(std::uint8_t v) { bx = std::uint16_t((bx & 0xFF00) | v); }
};

// A segment:offset pair; the offset wraps inside its 64K segment.
struct FarAddress {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;

  std::uint32_t linear() const { return (std::uint32_t(segment) << 4) + offset; }
  // The address n bytes further on, wrapping inside the segment as the 8086 does.
  FarAddress plus(std::uint32_t n) const {
    return {segment, static_cast<std::uint16_t>(offset + n)};
  }
  bool operator==(const FarAddress&) const = default;
};

}  // namespace kelv::video::pc
