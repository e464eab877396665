#pragma once
// The registers of the display card, as the emulated ports left them. Tests read them to
// see what the library programmed; the frame is drawn from them.

#include <array>
#include <cstdint>

namespace kelv::video::pc {

struct AdapterRegisters {
  // MDA and Hercules.
  std::uint8_t mono_mode_control = 0;  // 3B8h: bit 1 graphics, bit 3 video on, bit 7 page 1
  std::uint8_t hercules_config = 0;    // 3BFh: bit 0 graphics allowed, bit 1 second page
  // CGA.
  std::uint8_t cga_mode_control = 0;   // 3D8h: bit 3 video on, bit 1 graphics, bit 4 640 wide
  std::uint8_t cga_colour_select = 0;  // 3D9h: bits 0-3 background, bit 4 bright, bit 5 palette
  // CRT controller (3B4h/3B5h, or 3D4h/3D5h on colour cards).
  std::uint8_t crtc_index = 0;
  std::array<std::uint8_t, 32> crtc{};
  // EGA and VGA attribute controller (3C0h): an index/data flip-flop that a read of the
  // input status register resets to index.
  bool attribute_expects_data = false;
  std::uint8_t attribute_index = 0x20;  // bit 5: palette address source (display on)
  std::array<std::uint8_t, 21> attribute{};  // 0-15 palette, 11h border
  // Sequencer (3C4h/3C5h): register 1 clocking mode (bit 5 screen off), 2 map mask,
  // 4 memory mode (bit 3 chain four).
  std::uint8_t sequencer_index = 0;
  std::array<std::uint8_t, 5> sequencer{};
  // Graphics controller (3CEh/3CFh): 2 colour compare, 4 read map, 5 mode, 8 bit mask.
  std::uint8_t graphics_index = 0;
  std::array<std::uint8_t, 9> graphics{};
  // VGA colour registers (3C8h/3C9h): 6 bits of red, green and blue each.
  std::uint8_t dac_write_index = 0;
  std::uint8_t dac_component = 0;
  std::array<std::array<std::uint8_t, 3>, 256> dac{};
  // The BIOS mode an EGA or VGA was last programmed for (its CRTC and sequencer set-up).
  std::uint8_t programmed_mode = 3;
  // How often the input status register was read; its retrace bits follow from it.
  std::uint32_t status_reads = 0;
};

}  // namespace kelv::video::pc
