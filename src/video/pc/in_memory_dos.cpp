/*
 * Serves files out of the shared state's map: opening looks the name up and hands back a file
 * object whose reads stop at the end of its bytes and whose writes and truncations raise a
 * run-time error.
 */
#include "video/pc/in_memory_dos.hpp"

#include <algorithm>
#include <cstring>

#include "runtime/error/error.hpp"

namespace kelv::video::pc {
namespace {

[[noreturn]] void refuse(const char* operation) {
  rt::raise({.kind = rt::ErrorKind::Misc,
             .description = "read-only file",
             .operation = operation,
             .values = {},
             .dos_error = 5});
}

class ReadOnlyMemoryFile final : public rt::io::File {
 public:
  using rt::io::File::write_at;
  explicit ReadOnlyMemoryFile(std::string bytes) : bytes_(std::move(bytes)) {}

  std::size_t read_at(std::uint64_t offset, void* buf, std::size_t n) override {
    // Also keeps the unsigned subtraction below from wrapping.
    if (offset >= bytes_.size()) return 0;
    // In a 10-byte file, a read of 8 at offset 6 gives 4.
    std::size_t count = std::min<std::size_t>(n, bytes_.size() - offset);
    std::memcpy(buf, bytes_.data() + offset, count);
    return count;
  }
  void write_at(std::uint64_t, const void*, std::size_t) override {
    refuse("WRITE");
  }
  std::uint64_t size() override { return bytes_.size(); }
  void truncate(std::uint64_t) override {
    refuse("TRUNCATE");
  }
  void sync() override {}

 private:
  std::string bytes_;
};

}  // namespace

std::unique_ptr<rt::io::File> InMemoryDos::open_for_reading(const std::string& dos_name) {
  auto it = state_.files.find(dos_name);
  if (it == state_.files.end()) return nullptr;
  // The bytes are copied, so later changes to the state's map do not reach a file already open.
  return std::make_unique<ReadOnlyMemoryFile>(it->second);
}

}  // namespace kelv::video::pc
