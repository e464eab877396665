#pragma once
// A fresh emulated PC with the display library over it, DOS answering from memory.

#include <memory>
#include <string>

#include "video/display_routines.hpp"
#include "video/pc/emulated_pc.hpp"
#include "video/pc/in_memory_dos.hpp"
#include "video/video.hpp"

namespace kelv::video::test {

struct Machine {
  explicit Machine(pc::AdapterKind kind)
      : pc(kind, std::make_unique<pc::InMemoryDos>(dos)), video(pc) {}

  // Puts the BIOS in mode m directly, as a program before ours might have.
  void bios_mode(std::uint8_t m) {
    pc::Registers r;
    r.ax = m;
    pc.int10(r);
  }
  std::uint8_t equipment_video_bits() const { return (pc.bda_byte(pc::bda::kEquipment) >> 4) & 3; }
  // Start and end line of the cursor shape, as the BIOS keeps them.
  std::uint16_t cursor_shape() const {
    return static_cast<std::uint16_t>((pc.bda_byte(pc::bda::kCursorStart) << 8) | pc.bda_byte(pc::bda::kCursorEnd));
  }

  pc::InMemoryDos::State dos;
  pc::EmulatedPc pc;
  VideoState video;
};

inline rt::Arg num(double n) { return n; }
inline rt::Arg txt(const std::string& s) { return s; }

}  // namespace kelv::video::test
