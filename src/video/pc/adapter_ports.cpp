// The card's I/O ports: which card answers which port, and what a read gives.

#include "video/pc/emulated_pc.hpp"

namespace kelv::video::pc {
namespace {

// in() starts from this value, so a port the card lacks, a write-only register or an index past
// the end of a register array reads FFh.
constexpr std::uint8_t kFloatingBus = 0xFF;

}  // namespace

std::uint8_t EmulatedPc::input_status() {
  std::uint32_t n = regs_.status_reads++;
  // Reading the input status register resets the attribute controller to index.
  regs_.attribute_expects_data = false;
  // Time is counted in reads, not clock ticks: counts 0 to 63 give 00h, 64 to 127 give 09h, then
  // 00h again. A loop that polls for either level therefore ends.
  bool retrace = (n / kRetraceReadsPerLevel) & 1;
  // Bit 0 (display inactive) and bit 3 (vertical retrace) change together.
  return static_cast<std::uint8_t>(retrace ? 0x09 : 0x00);
}

std::uint8_t EmulatedPc::in(std::uint16_t port) {
  std::uint8_t v = kFloatingBus;
  // An EGA or VGA uses the 3Bxh addresses in mode 7 and the 3Dxh addresses in other modes, so the
  // ports it answers move with each mode set. Both flags are false for the other cards.
  const bool ega_mono = is_ega_class() && regs_.programmed_mode == 7;
  const bool ega_colour = is_ega_class() && regs_.programmed_mode != 7;
  const bool vga = kind_ == AdapterKind::Vga;
  switch (port) {
    case 0x3BA:
      if (kind_ == AdapterKind::Hercules) {
        // Bit 7 follows vertical retrace only on the Hercules card.
        std::uint32_t n = regs_.status_reads++;
        v = ((n / kRetraceReadsPerLevel) & 1) ? 0x7F : 0xFF;
      } else if (kind_ == AdapterKind::Mda) {
        ++regs_.status_reads;
        v = 0xF0;
      } else if (ega_mono) {
        v = input_status();
      }
      break;
    case 0x3DA:
      if (kind_ == AdapterKind::Cga || ega_colour) v = input_status();
      break;
    case 0x3B5:
      // The index is stored unmasked, and the mask keeps it inside the 32 registers: index 2Eh
      // reaches register 0Eh.
      if (is_mono_card() || ega_mono) v = regs_.crtc[regs_.crtc_index & 31];
      break;
    case 0x3D5:
      if (kind_ == AdapterKind::Cga || ega_colour) v = regs_.crtc[regs_.crtc_index & 31];
      break;
    // The EGA's registers are write-only; the VGA reads them back.
    case 0x3C0:
      if (vga) v = regs_.attribute_index;
      break;
    case 0x3C1:
      // The mask strips bit 5, the display-on bit, from the register number. Numbers 15h to 1Fh
      // lie past the 21 registers and leave FFh.
      if (vga && (regs_.attribute_index & 0x1F) < regs_.attribute.size())
        v = regs_.attribute[regs_.attribute_index & 0x1F];
      break;
    case 0x3C4:
      if (vga) v = regs_.sequencer_index;
      break;
    case 0x3C5:
      if (vga && regs_.sequencer_index < regs_.sequencer.size())
        v = regs_.sequencer[regs_.sequencer_index];
      break;
    case 0x3CE:
      if (vga) v = regs_.graphics_index;
      break;
    case 0x3CF:
      if (vga && regs_.graphics_index < regs_.graphics.size())
        v = regs_.graphics[regs_.graphics_index];
      break;
    default:
      break;
  }
  // Recorded last, so the event carries the value the caller gets.
  record(BusEvent::Kind::In, port, v);
  return v;
}

void EmulatedPc::out(std::uint16_t port, std::uint8_t value) {
  // Recorded before the card is consulted, so a write that the card ignores still shows up in the
  // events.
  record(BusEvent::Kind::Out, port, value);
  const bool ega_mono = is_ega_class() && regs_.programmed_mode == 7;
  const bool ega_colour = is_ega_class() && regs_.programmed_mode != 7;
  switch (port) {
    case 0x3B4:
      if (is_mono_card() || ega_mono) regs_.crtc_index = value;
      break;
    case 0x3B5:
      if (is_mono_card() || ega_mono) regs_.crtc[regs_.crtc_index & 31] = value;
      break;
    case 0x3D4:
      if (kind_ == AdapterKind::Cga || ega_colour) regs_.crtc_index = value;
      break;
    case 0x3D5:
      if (kind_ == AdapterKind::Cga || ega_colour) regs_.crtc[regs_.crtc_index & 31] = value;
      break;
    case 0x3B8:
      if (is_mono_card()) regs_.mono_mode_control = value;
      break;
    case 0x3BF:
      if (kind_ == AdapterKind::Hercules) regs_.hercules_config = value;
      break;
    case 0x3D8:
      if (kind_ == AdapterKind::Cga) regs_.cga_mode_control = value;
      break;
    case 0x3D9:
      if (kind_ == AdapterKind::Cga) regs_.cga_colour_select = value;
      break;
    case 0x3C0:
      if (!is_ega_class()) break;
      // One port takes index and data in turn. After a status read, writing 11h and then 07h puts
      // 7 in register 11h; without that read, the first byte may be taken as data.
      if (!regs_.attribute_expects_data) {
        regs_.attribute_index = value & 0x3F;
      } else if ((regs_.attribute_index & 0x1F) < regs_.attribute.size()) {
        regs_.attribute[regs_.attribute_index & 0x1F] = value;
      }
      // Flips even when the index named no register, so the following writes stay in step.
      regs_.attribute_expects_data = !regs_.attribute_expects_data;
      break;
    case 0x3C4:
      if (is_ega_class()) regs_.sequencer_index = value;
      break;
    case 0x3C5:
      if (is_ega_class() && regs_.sequencer_index < regs_.sequencer.size())
        regs_.sequencer[regs_.sequencer_index] = value;
      break;
    case 0x3CE:
      if (is_ega_class()) regs_.graphics_index = value;
      break;
    case 0x3CF:
      if (is_ega_class() && regs_.graphics_index < regs_.graphics.size())
        regs_.graphics[regs_.graphics_index] = value;
      break;
    case 0x3C8:
      if (kind_ == AdapterKind::Vga) {
        regs_.dac_write_index = value;
        // Choosing a colour starts again at red and abandons a half-written triple.
        regs_.dac_component = 0;
      }
      break;
    case 0x3C9:
      if (kind_ == AdapterKind::Vga) {
        regs_.dac[regs_.dac_write_index][regs_.dac_component] = value & 0x3F;
        if (++regs_.dac_component == 3) {
          regs_.dac_component = 0;
          // After blue the index moves on by itself, so consecutive colours need only one write to
          // 3C8h. Being a byte, it wraps from 255 to 0 and stays inside the table.
          ++regs_.dac_write_index;
        }
      }
      break;
    default:
      break;
  }
}

}  // namespace kelv::video::pc
