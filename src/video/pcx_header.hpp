#pragma once
// The fields of the 128-byte PCX header that the slide loader reads (little-endian).

#include <cstdint>

#include "video/pc/emulated_pc.hpp"

namespace kelv::video::pcx {

constexpr std::uint16_t kHeaderSize = 128;
constexpr std::uint8_t kManufacturer = 10;

constexpr std::uint16_t kManufacturerAt = 0;
constexpr std::uint16_t kBitsPerPixelAt = 3;
constexpr std::uint16_t kXmaxAt = 8;         // word
constexpr std::uint16_t kYmaxAt = 10;        // word
constexpr std::uint16_t kPaletteAt = 16;     // 16 entries of red, green, blue
constexpr std::uint16_t kPlanesAt = 65;
constexpr std::uint16_t kBytesPerLineAt = 66;  // word, per plane

// The VGA palette at the end of a 256-colour picture or palette file.
constexpr std::uint16_t kVgaPaletteSize = 768;

// The header as it stands in the loader's header buffer in memory.
class Header {
 public:
  Header(pc::EmulatedPc& pc, pc::FarAddress at) : pc_(pc), at_(at) {}
  std::uint8_t byte(std::uint16_t offset) const { return pc_.read_byte(at_.plus(offset)); }
  std::uint16_t word(std::uint16_t offset) const { return pc_.read_word(at_.plus(offset)); }
  void set_word(std::uint16_t offset, std::uint16_t v) { pc_.write_word(at_.plus(offset), v); }

  std::uint16_t xmax() const { return word(kXmaxAt); }
  std::uint16_t ymax() const { return word(kYmaxAt); }
  std::uint8_t planes() const { return byte(kPlanesAt); }
  std::uint16_t bytes_per_line() const { return word(kBytesPerLineAt); }
  std::uint8_t bits_per_pixel() const { return byte(kBitsPerPixelAt); }

 private:
  pc::EmulatedPc& pc_;
  pc::FarAddress at_;
};

}  // namespace kelv::video::pcx
