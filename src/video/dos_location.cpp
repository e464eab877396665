// GETDRIVE and GETPATH: where DOS stands.

#include "video/video.hpp"

namespace kelv::video {
namespace {

constexpr std::uint16_t kBufferSize = 64;

}  // namespace

Result GETDRIVE(VideoState& v, const Args&) {
  pc::Registers r;
  r.ax = 0x1900;
  v.pc.int21(r);
  return std::string{static_cast<char>('A' + r.al()), ':'};
}

Result GETPATH(VideoState& v, const Args&) {
  std::optional<pc::FarAddress> buffer = v.pc.allocate(kBufferSize + 1);
  if (!buffer) return std::string{};
  pc::Registers r;
  r.ax = 0x4700;
  r.dx = 0;  // the default drive
  r.ds = buffer->segment;
  r.si = static_cast<std::uint16_t>(buffer->offset + 1);  // room for the backslash in front
  v.pc.int21(r);
  std::string path;
  if (!r.carry) {
    v.pc.write_byte(*buffer, '\\');
    for (std::uint16_t i = 0; i <= kBufferSize; ++i) {
      std::uint8_t c = v.pc.read_byte(buffer->plus(i));
      if (c == 0) break;
      path += static_cast<char>(c);
    }
  }
  v.pc.release(*buffer);
  return path;
}

}  // namespace kelv::video
