/*
 * Builds an emulated PC from the environment's adapter kind and the given files, with event
 * recording off.
 */
#include "video/pc/emulated_pc.hpp"

namespace kelv::video::pc {

std::unique_ptr<EmulatedPc> emulated_pc_from_environment(rt::DosFiles& files) {
  auto pc = std::make_unique<EmulatedPc>(adapter_kind_from_environment(), dos_files_services(files));
  pc->record_events(false);
  return pc;
}

}  // namespace kelv::video::pc
