/*
 * Writes decoded picture rows into emulated video memory, with one function for each memory
 * layout. Each takes its row count from Ymax, hands the reader a callback that stores byte i of
 * the row, and stops once decode_row returns false. The header must already hold the Ymax that
 * suits the mode in force, because nothing here checks it against the screen.
 */
#include "video/slide_decoders.hpp"

namespace kelv::video {
namespace {

constexpr std::uint16_t kGraphicsSegment = 0xA000;

void select_planes(pc::EmulatedPc& pc, std::uint8_t mask) {
  pc.out(0x3C4, 2);
  pc.out(0x3C5, mask);
}

}  // namespace

void decode_lines(VideoState& v, const pcx::Header& h, RunLengthReader& in) {
  const std::uint32_t rows = h.ymax() + 1u;
  const std::uint16_t length = h.bytes_per_line();
  for (std::uint32_t r = 0; r < rows; ++r) {
    const pc::FarAddress row = line_address(v.current, 0, static_cast<std::uint16_t>(r));
    if (!in.decode_row(length, [&](std::uint32_t i, std::uint8_t b) { v.pc.write_byte(row.plus(i), b); }))
      return;
  }
}

void decode_planes(pc::EmulatedPc& pc, const pcx::Header& h, RunLengthReader& in) {
  pc.out(0x3CE, 5);
  pc.out(0x3CF, 8);
  pc.out(0x3CE, 2);
  pc.out(0x3CF, 0);
  const std::uint32_t rows = h.ymax() + 1u;
  const std::uint16_t per_plane = h.bytes_per_line();
  // One decode_row call covers all planes of a row. With 4 planes of 80 bytes, index 165 is byte 5
  // of plane 2, written under mask 4.
  const std::uint32_t length = std::uint32_t{h.planes()} * per_plane;
  for (std::uint32_t r = 0; r < rows; ++r) {
    const pc::FarAddress row{kGraphicsSegment, static_cast<std::uint16_t>(r * per_plane)};
    select_planes(pc, 1);
    bool more = in.decode_row(length, [&](std::uint32_t i, std::uint8_t b) {
      const std::uint32_t plane = i / per_plane;
      const std::uint32_t at = i % per_plane;
      if (at == 0 && plane > 0 && plane <= 3) select_planes(pc, static_cast<std::uint8_t>(1u << plane));
      pc.write_byte(row.plus(at), b);
    });
    if (!more) break;
  }
  // Enables all four planes again, also after an early end, so that later writes are not confined
  // to the last plane chosen.
  select_planes(pc, 0x0F);
}

void decode_bytes(pc::EmulatedPc& pc, const pcx::Header& h, RunLengthReader& in) {
  const std::uint32_t rows = h.ymax() + 1u;
  const std::uint16_t length = h.bytes_per_line();
  for (std::uint32_t r = 0; r < rows; ++r) {
    const pc::FarAddress row{kGraphicsSegment, static_cast<std::uint16_t>(r * length)};
    if (!in.decode_row(length, [&](std::uint32_t i, std::uint8_t b) { pc.write_byte(row.plus(i), b); }))
      return;
  }
}

}  // namespace kelv::video
