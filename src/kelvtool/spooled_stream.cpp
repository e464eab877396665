/*
 * Carries a whole standard stream through a uniquely named temporary file that lives as long as
 * its object. Input must be taken before the path is read; output is given only after the path has
 * been written.
 */
#include "spooled_stream.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "runtime/error/error.hpp"

namespace kelv::tool {

namespace {

// Call it directly after the failing system call, because it reads errno.
[[noreturn]] void failed(const char* operation, const std::string& what) {
  rt::raise({.kind = rt::ErrorKind::Misc, .description = std::strerror(errno), .operation = operation,
             .values = {what}, .dos_error = rt::dos_error_from_errno(errno)});
}

// Copies everything from one descriptor to the other.
void copy(int from, int to, const std::string& what) {
  char block[1 << 16];
  for (;;) {
    const ssize_t got = ::read(from, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failed("READ", what);
    if (got == 0) return;
    // A pipe may accept part of a block: if 4096 of 65536 bytes go out, the next write starts at
    // byte 4096 with 61440 left.
    for (ssize_t done = 0; done < got;) {
      const ssize_t n = ::write(to, block + done, std::size_t(got - done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) failed("WRITE", what);
      done += n;
    }
  }
}

}  // namespace

SpooledStream::SpooledStream() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kelvtool-XXXXXX").string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) failed("CREATE", pattern);
  ::close(fd);
  path_ = pattern;
}

SpooledStream::~SpooledStream() { ::unlink(path_.c_str()); }

void SpooledStream::take_standard_input() {
  const int fd = ::open(path_.c_str(), O_WRONLY | O_TRUNC);
  if (fd < 0) failed("OPEN", path_);
  copy(0, fd, "standard input");
  ::close(fd);
}

void SpooledStream::give_standard_output() {
  // Opened by name only now, so a file that replaced the temporary meanwhile is the one copied.
  const int fd = ::open(path_.c_str(), O_RDONLY);
  if (fd < 0) failed("OPEN", path_);
  copy(fd, 1, "standard output");
  ::close(fd);
}

}  // namespace kelv::tool
