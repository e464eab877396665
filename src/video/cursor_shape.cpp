// CURSOR: reads or sets the text cursor shape.

#include <array>
#include <cctype>
#include <string_view>

#include "video/display_routines.hpp"
#include "video/video.hpp"

namespace kelv::video {
namespace {

struct CursorKeyword {
  std::string_view word;
  std::uint16_t mono_shape;   // BIOS mode 7
  std::uint16_t other_shape;  // every other mode
};

constexpr std::array<CursorKeyword, 4> kKeywords{{
    {"std", 0x0B0C, 0x0607},
    {"off", 0x2020, 0x2020},
    {"half", 0x070C, 0x0407},
    {"full", 0x000C, 0x0007},
}};

void set_shape(pc::EmulatedPc& pc, std::uint16_t shape) {
  pc::Registers r;
  r.ax = 0x0100;
  r.cx = shape;
  pc.int10(r);
}

}  // namespace

Result CURSOR(VideoState& v, const Args& args) {
  const Detection d = detect_adapter(v.pc);
  if (args.empty()) {
    pc::Registers r;
    r.ax = 0x0300;
    r.bx = static_cast<std::uint16_t>(d.active_page << 8);
    v.pc.int10(r);
    return (r.ch() & 0x20) == 0;
  }
  if (args.size() == 1 && is_text(args, 0)) {
    std::string lower;
    for (char c : text_arg(args, 0)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& k : kKeywords) {
      if (!std::string_view(lower).starts_with(k.word)) continue;
      // A keyword followed by more text sets nothing, and no later keyword is tried.
      if (lower.size() == k.word.size()) set_shape(v.pc, d.bios_mode == 7 ? k.mono_shape : k.other_shape);
      break;
    }
    return Empty{};
  }
  if (args.size() == 2 && is_number(args, 0) && is_number(args, 1)) {
    set_shape(v.pc, static_cast<std::uint16_t>(((int_arg(args, 0) & 0xFF) << 8) | (int_arg(args, 1) & 0xFF)));
  }
  return Empty{};
}

}  // namespace kelv::video
