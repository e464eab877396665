// SWSETVMODE and the adapter tests.

#include "video/display_routines.hpp"
#include "video/video.hpp"

namespace kelv::video {

// The argument is cut to a whole 16-bit number, so 3.7 sets mode 3, and -1 only reports the mode.
Result SWSETVMODE(VideoState& v, const Args& args) {
  if (args.size() != 1) return kWrongArgumentCount;
  if (!is_number(args, 0)) return kWrongArgumentType;
  return static_cast<long>(set_mode(v, int_arg(args, 0)));
}

// Each test asks the BIOS afresh and ignores its arguments; a detection gives one type, so it
// satisfies just one of the four.
Result ISVGA(VideoState& v, const Args&) { return detect_adapter(v.pc).type == AdapterType::Vga; }
Result ISEGA(VideoState& v, const Args&) { return detect_adapter(v.pc).type == AdapterType::Ega; }
Result ISCGA(VideoState& v, const Args&) { return detect_adapter(v.pc).type == AdapterType::Cga; }
Result ISMONO(VideoState& v, const Args&) {
  return detect_adapter(v.pc).type == AdapterType::Monochrome;
}

}  // namespace kelv::video
