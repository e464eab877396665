// The DOS calls (interrupt 21h) the display library makes: where DOS stands, and reading
// a file through a handle.

#include "runtime/error/error.hpp"
#include "video/pc/emulated_pc.hpp"

namespace kelv::video::pc {
namespace {

constexpr std::uint16_t kInvalidDrive = 15;
// Includes the closing NUL, so the longest path that fits has 63 characters.
constexpr std::size_t kDirectoryBuffer = 64;

}  // namespace

void EmulatedPc::int21(Registers& r) {
  switch (r.ah()) {
    case 0x19: r.set_al(static_cast<std::uint8_t>(dos_->current_drive())); break;
    case 0x47: {
      // DL counts from 1 with 0 for the default drive, while current_drive counts from 0: with C
      // current (2), DL 0 and DL 3 both match. Another drive is reported as invalid.
      const bool default_drive = r.dl() == 0 || r.dl() == dos_->current_drive() + 1;
      std::optional<std::string> dir = default_drive ? dos_->current_directory() : std::nullopt;
      if (!dir || dir->size() >= kDirectoryBuffer) {
        r.carry = true;
        r.ax = kInvalidDrive;
        break;
      }
      FarAddress to{r.ds, r.si};
      for (std::size_t i = 0; i < dir->size(); ++i) {
        write_byte(to.plus(static_cast<std::uint32_t>(i)), static_cast<std::uint8_t>((*dir)[i]));
      }
      write_byte(to.plus(static_cast<std::uint32_t>(dir->size())), 0);
      r.carry = false;
      r.ax = 0x0100;
      break;
    }
    default: break;
  }
}

std::optional<int> EmulatedPc::dos_open(const std::string& name) {
  std::unique_ptr<rt::io::File> file = dos_->open_for_reading(name);
  if (!file) return std::nullopt;
  // Numbers start at 5, above the standard DOS handles, and are not reused after a close.
  int handle = next_handle_++;
  files_[handle] = std::move(file);
  // The two maps share their keys, so entries must be added and erased together.
  file_positions_[handle] = 0;
  return handle;
}

void EmulatedPc::dos_close(int handle) {
  files_.erase(handle);
  file_positions_.erase(handle);
}

std::optional<std::uint16_t> EmulatedPc::dos_read(int handle, FarAddress to, std::uint16_t n) {
  auto it = files_.find(handle);
  if (it == files_.end()) return std::nullopt;
  // Reading into a separate buffer first means a failed read changes neither emulated memory nor
  // the position.
  std::vector<std::uint8_t> bytes(n);
  std::size_t got = 0;
  try {
    got = it->second->read_at(file_positions_[handle], bytes.data(), n);
  } catch (const rt::Error&) {
    return std::nullopt;
  }
  // Going through write_byte applies the card's decoding, so a file read to A000h lands in the
  // planes the map mask enables.
  for (std::size_t i = 0; i < got; ++i) write_byte(to.plus(static_cast<std::uint32_t>(i)), bytes[i]);
  // Moves by the bytes obtained, not by n: a read of 50 that yields 20 at position 100 leaves 120.
  file_positions_[handle] += got;
  return static_cast<std::uint16_t>(got);
}

std::optional<std::uint32_t> EmulatedPc::dos_seek(int handle, int origin, std::int32_t offset) {
  auto it = files_.find(handle);
  if (it == files_.end()) return std::nullopt;
  std::int64_t base = 0;
  try {
    if (origin == 1) base = static_cast<std::int64_t>(file_positions_[handle]);
    if (origin == 2) base = static_cast<std::int64_t>(it->second->size());
  } catch (const rt::Error&) {
    return std::nullopt;
  }
  // The sum is taken in 64 bits so a negative result shows: position 10 with offset -20 gives -10
  // and is refused, keeping the old position. A target past the end of the file is accepted.
  std::int64_t target = base + offset;
  if (target < 0 || target > 0xFFFFFFFF) return std::nullopt;
  file_positions_[handle] = static_cast<std::uint64_t>(target);
  return static_cast<std::uint32_t>(target);
}

}  // namespace kelv::video::pc
