/*
 * Finds out which display adapter the emulated PC has and switches its video mode, through BIOS
 * interrupt 10h where the BIOS knows the mode and through the card's ports for Hercules graphics,
 * numbered 200 here. Detection only asks questions and leaves the mode alone. set_mode first reads
 * the old mode, then copies a mode table entry into v.current and programs the card; current_mode
 * later relies on that entry to recognise mode 200.
 */
#include "video/display_routines.hpp"

#include <array>

namespace kelv::video {
namespace {

constexpr std::array<std::uint8_t, 12> kHerculesCrtc{0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02,
                                                     0x57, 0x57, 0x02, 0x03, 0x00, 0x00};

void bios_set_mode(pc::EmulatedPc& pc, int m) {
  pc::Registers r;
  r.ax = static_cast<std::uint8_t>(m);
  pc.int10(r);
}

// The configuration port must allow graphics before the mode port can select it. The picture stays
// off (2) while the controller is programmed and the 32 KB page cleared, then comes on (0x0A).
void set_hercules_graphics(pc::EmulatedPc& pc) {
  pc.out(0x3BF, 1);
  pc.out(0x3B8, 2);
  for (std::size_t i = 0; i < kHerculesCrtc.size(); ++i) {
    pc.out(0x3B4, static_cast<std::uint8_t>(i));
    pc.out(0x3B5, kHerculesCrtc[i]);
  }
  for (std::uint32_t i = 0; i < 0x8000; i += 2) pc.write_word({0xB000, static_cast<std::uint16_t>(i)}, 0);
  pc.out(0x3B8, 0x0A);
}

// Replaces bits 4 and 5 only: 0x7D with bits 0b10 becomes 0x6D.
void set_equipment_video_bits(pc::EmulatedPc& pc, std::uint8_t bits) {
  std::uint8_t e = pc.bda_byte(pc::bda::kEquipment);
  pc.write_byte({pc::kBdaSegment, pc::bda::kEquipment}, static_cast<std::uint8_t>((e & ~0x30) | (bits << 4)));
}

void select(VideoState& v, int entry) { v.current = mode_table_entry(entry); }

}  // namespace

bool vga_present(pc::EmulatedPc& pc) {
  pc::Registers r;
  r.ax = 0x1A00;
  pc.int10(r);
  return r.al() == 0x1A;
}

// A BIOS without this function leaves BL at the 0x10 that was put in.
bool ega_or_better(pc::EmulatedPc& pc) {
  pc::Registers r;
  r.ax = 0x1200;
  r.bx = 0x0010;
  pc.int10(r);
  return r.bl() != 0x10;
}

// The newest adapter is asked for first, because a VGA also answers the EGA question.
Detection detect_adapter(pc::EmulatedPc& pc) {
  pc::Registers r;
  r.ax = 0x0F00;
  AdapterType type;
  if (vga_present(pc)) {
    type = AdapterType::Vga;
  } else if (ega_or_better(pc)) {
    type = AdapterType::Ega;
  } else {
    pc::Registers q;
    q.ax = 0x0F00;
    pc.int10(q);
    type = q.al() == 7 ? AdapterType::Monochrome : AdapterType::Cga;
  }
  pc.int10(r);
  return {type, static_cast<std::uint16_t>(r.al() == 7 ? 0xB000 : 0xB800), r.al(), r.bh()};
}

bool hercules_detected(pc::EmulatedPc& pc) {
  pc::Registers r;
  r.ax = 0x0F00;
  pc.int10(r);
  if (r.al() != 7) return false;
  const std::uint8_t first = pc.in(0x3BA) & 0x80;
  int changes = 0;
  for (int i = 0; i < 32768; ++i) {
    // Counts readings that differ from the first, not transitions; a status bit that stands still
    // never gets to 10, and the loop gives up after 32768 reads.
    if ((pc.in(0x3BA) & 0x80) != first && ++changes >= 10) return true;
  }
  return false;
}

int current_mode(VideoState& v) {
  // The BIOS does not know mode 200, so asking it would give a wrong answer here.
  if (v.current.index == kHerculesEntry && v.current.bios_mode == 200) return 200;
  pc::Registers r;
  r.ax = 0x0F00;
  v.pc.int10(r);
  v.current.bios_mode = r.al();
  return r.al();
}

int set_mode(VideoState& v, int m) {
  const int old = current_mode(v);
  if (m == -1) return old;
  // Done before the mode call, as the BIOS goes by these bits in choosing between monochrome and
  // colour.
  if (old == 7 && m != 7 && m != 200) set_equipment_video_bits(v.pc, 0b10);
  if (old != 7 && old != 200 && m == 7) set_equipment_video_bits(v.pc, 0b11);
  // The limits are set after select, which overwrites the whole of v.current.
  auto text_mode = [&](std::int16_t max_x) {
    select(v, 1);
    bios_set_mode(v.pc, m);
    v.current.max_x = max_x;
    v.current.max_y = 24;
  };
  if (m == 0 || m == 1) {
    text_mode(39);
  } else if (m == 2 || m == 3 || m == 7) {
    text_mode(79);
  } else if (m == 4 || m == 5) {
    select(v, 3);
    bios_set_mode(v.pc, m);
  } else if (m == 6) {
    select(v, 4);
    bios_set_mode(v.pc, m);
  } else if (m >= 13 && m <= 19) {
    // Modes 13 to 19 map to table entries 5 to 11.
    select(v, m - 8);
    bios_set_mode(v.pc, m);
  } else if (m == 200) {
    select(v, kHerculesEntry);
    set_hercules_graphics(v.pc);
  }
  return old;
}

}  // namespace kelv::video
