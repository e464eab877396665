// Feeds arbitrary bytes to the slide loader as a picture (and as its palette file) on
// every card. The first byte picks the card and how the loader is called.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "video/display_frame.hpp"
#include "video/pc/in_memory_dos.hpp"
#include "video/video.hpp"

using namespace kelv::video;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t control = data[0];
  pc::InMemoryDos::State dos;
  dos.files["S.PCX"] = std::string(reinterpret_cast<const char*>(data + 1), size - 1);
  dos.files["P.PAL"] = dos.files["S.PCX"];
  const pc::AdapterKind kinds[] = {pc::AdapterKind::Mda, pc::AdapterKind::Hercules, pc::AdapterKind::Cga,
                                   pc::AdapterKind::Ega, pc::AdapterKind::Vga};
  pc::EmulatedPc machine(kinds[control % 5], std::make_unique<pc::InMemoryDos>(dos));
  machine.record_events(false);
  VideoState video(machine);
  if (control & 0x10) SWSETVMODE(video, {4.0});
  if (control & 0x20) SWSETVMODE(video, {200.0});
  Args args{std::string("S.PCX")};
  if (control & 0x40) args.push_back(std::string("P.PAL"));
  if (control & 0x80) args.push_back(std::string("X"));
  SWPOPSLIDE(video, args);
  capture_frame(machine);
  return 0;
}
