/*
 * Sets up the machine's memory and handles address decoding, event recording and program memory.
 * Byte reads and writes wrap the address to one megabyte, ask whether the card answers there, then
 * go to the planes or to plain memory. Word and BIOS data area accesses are built on these two, so
 * the sequencer and graphics registers decide what an access at A000h reaches.
 */
#include "video/pc/emulated_pc.hpp"

namespace kelv::video::pc {
namespace {

constexpr std::uint32_t kMegabyte = 0x100000;
constexpr std::uint32_t kPlaneSize = 0x10000;
constexpr std::uint32_t kRomStart = 0xC0000;
constexpr std::uint32_t kHeapStart = 0x10000;
constexpr std::uint32_t kHeapEnd = 0xA0000;
// Where the EGA/VGA BIOS keeps its video save pointer table and parameter table.
constexpr FarAddress kSavePointerTable{0xC000, 0x0200};
constexpr FarAddress kParameterTable{0xC000, 0x0400};

}  // namespace

EmulatedPc::EmulatedPc(AdapterKind kind, std::unique_ptr<DosServices> dos)
    : kind_(kind), dos_(std::move(dos)), memory_(kMegabyte, 0) {
  // A full 64 KB per plane makes each 16-bit offset a valid index.
  for (auto& plane : planes_) plane.assign(kPlaneSize, 0);
  power_on();
}

void EmulatedPc::power_on() {
  const bool mono = is_mono_card();
  // Equipment: two diskette drives, video bits 11 (monochrome) or 10 (80x25 colour).
  set_bda_word(bda::kEquipment, static_cast<std::uint16_t>(0x0041 | (mono ? 0x30 : 0x20)));
  if (is_ega_class()) {
    // The save pointer table lives in ROM: written here, bypassing the ROM's write guard.
    auto put_pointer = [&](FarAddress at, FarAddress value) {
      // Stored low byte first, offset before segment: C000:0200 becomes 00 02 00 C0.
      std::uint32_t l = at.linear();
      memory_[l] = value.offset & 0xFF;
      memory_[l + 1] = value.offset >> 8;
      memory_[l + 2] = value.segment & 0xFF;
      memory_[l + 3] = value.segment >> 8;
    };
    put_pointer(kSavePointerTable, kParameterTable);  // second pointer stays 0:0
    // Programs follow the chain from 0040:00A8 to the save pointer table and from there to the
    // parameter table.
    put_pointer({kBdaSegment, bda::kEgaSavePointer}, kSavePointerTable);
  }
  bios_set_mode(mono ? 7 : 3);
}

bool EmulatedPc::answers_memory(std::uint32_t l) const {
  // Conventional memory and the ROM area answer whatever the card; write_byte guards the ROM
  // itself.
  if (l < 0xA0000 || l >= kRomStart) return true;
  if (l < 0xB0000) return is_ega_class();
  switch (kind_) {
    case AdapterKind::Mda: return l < 0xB1000;
    case AdapterKind::Hercules: return true;
    case AdapterKind::Cga: return l >= 0xB8000 && l < 0xBC000;
    case AdapterKind::Ega:
    case AdapterKind::Vga: return true;
  }
  return false;
}

std::uint8_t EmulatedPc::read_byte(FarAddress at) const {
  // Addresses past the first megabyte wrap to the bottom: FFFF:0010 is linear 100000h and reads
  // byte 0.
  std::uint32_t l = at.linear() % kMegabyte;
  if (!answers_memory(l)) return 0xFF;
  if (l >= 0xA0000 && l < 0xB0000) {
    std::uint32_t o = l - 0xA0000;
    // In chain-four mode the low two address bits pick the plane, and the offset is not divided:
    // offset 5 is byte 5 of plane 1. write_byte must use the same layout.
    if (regs_.sequencer[4] & 0x08) return planes_[o & 3][o];
    return planes_[regs_.graphics[4] & 3][o];
  }
  return memory_[l];
}

void EmulatedPc::write_byte(FarAddress at, std::uint8_t value) {
  std::uint32_t l = at.linear() % kMegabyte;
  if (!answers_memory(l) || l >= kRomStart) return;
  if (l >= 0xA0000 && l < 0xB0000) {
    std::uint32_t o = l - 0xA0000;
    std::uint8_t mask = regs_.sequencer[2];
    // Chain four narrows the map mask to one plane: offset 6 keeps only bit 2. If the map mask has
    // that bit off, nothing is written.
    if (regs_.sequencer[4] & 0x08) mask &= static_cast<std::uint8_t>(1u << (o & 3));
    for (int p = 0; p < 4; ++p) {
      if (mask & (1u << p)) planes_[p][o] = value;
    }
    return;
  }
  memory_[l] = value;
}

std::uint16_t EmulatedPc::read_word(FarAddress at) const {
  return static_cast<std::uint16_t>(read_byte(at) | (read_byte(at.plus(1)) << 8));
}

void EmulatedPc::write_word(FarAddress at, std::uint16_t value) {
  write_byte(at, value & 0xFF);
  write_byte(at.plus(1), value >> 8);
}

std::uint8_t EmulatedPc::plane_byte(int plane, std::uint16_t offset) const {
  return planes_[plane & 3][offset];
}

void EmulatedPc::record(BusEvent::Kind kind, std::uint16_t port, std::uint8_t value) {
  if (recording_) events_.push_back({kind, port, value});
}

void EmulatedPc::disable_interrupts() {
  interrupts_enabled_ = false;
  record(BusEvent::Kind::DisableInterrupts, 0, 0);
}

void EmulatedPc::enable_interrupts() {
  interrupts_enabled_ = true;
  record(BusEvent::Kind::EnableInterrupts, 0, 0);
}

std::vector<BusEvent> EmulatedPc::writes() const {
  std::vector<BusEvent> out;
  for (const auto& e : events_) {
    if (e.kind == BusEvent::Kind::Out) out.push_back(e);
  }
  return out;
}

std::optional<FarAddress> EmulatedPc::allocate(std::uint32_t n) {
  // Blocks are whole 16-byte paragraphs, so each can be returned as a segment with offset 0. A
  // request for 20 bytes takes 32, and one for 0 takes 16, which gives it an address of its own.
  std::uint32_t size = n == 0 ? 16 : (n + 15) & ~15u;
  if (allocated_bytes() + size > free_limit_) return std::nullopt;
  std::uint32_t start = kHeapStart;
  // First fit: the map is sorted by start address, so start is the end of the previous block and
  // at - start is the gap. With 20h bytes at 10000h and a block at 10040h, a request for 20h gets
  // 10020h.
  for (const auto& [at, len] : blocks_) {
    if (at - start >= size) break;
    start = at + len;
  }
  if (start + size > kHeapEnd) return std::nullopt;
  blocks_[start] = size;
  return FarAddress{static_cast<std::uint16_t>(start >> 4), 0};
}

// Only the start address of a block matches a key; another address releases nothing.
void EmulatedPc::release(FarAddress block) { blocks_.erase(block.linear()); }

std::uint32_t EmulatedPc::allocated_bytes() const {
  std::uint32_t total = 0;
  for (const auto& [at, len] : blocks_) total += len;
  return total;
}

}  // namespace kelv::video::pc
