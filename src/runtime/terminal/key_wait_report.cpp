#include "runtime/terminal/key_wait_report.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace kelv::rt {

std::unique_ptr<KeyWaitReport> KeyWaitReport::from_environment() {
  const char* value = std::getenv("KELV_KEY_WAIT_FD");
  if (!value || !*value) return nullptr;
  char* end = nullptr;
  long fd = std::strtol(value, &end, 10);
  // The standard descriptors are the terminal's own: a report there would garble the screen.
  if (*end || fd < 3 || fd > 1 << 20) return nullptr;
  if (::fcntl(int(fd), F_GETFL) < 0) return nullptr;
  return std::make_unique<KeyWaitReport>(int(fd));
}

KeyWaitReport::KeyWaitReport(int fd) : fd_(fd) { ::fcntl(fd_, F_SETFD, FD_CLOEXEC); }

void KeyWaitReport::ready(std::uint64_t keys, std::int64_t limit_ms, const std::vector<std::string>& rows) {
  std::string record = "ready " + std::to_string(keys) + " " + std::to_string(limit_ms > 0 ? limit_ms : 0) + " " +
                       std::to_string(rows.size()) + "\n";
  for (const std::string& row : rows) record += row + "\n";
  put(record);
}

void KeyWaitReport::lent() { put("lent\n"); }

void KeyWaitReport::back() { put("back\n"); }

// A pipe whose reader left would raise SIGPIPE: it is held off for the write, and a
// signal it raised anyway is taken back before it is let through.
void KeyWaitReport::put(const std::string& record) {
  if (fd_ < 0) return;
  sigset_t pipe_signal, before;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
  std::string_view left = record;
  while (!left.empty()) {
    ssize_t put = ::write(fd_, left.data(), left.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (errno == EPIPE) {
        timespec none{};
        sigtimedwait(&pipe_signal, nullptr, &none);
      }
      fd_ = -1;
      break;
    }
    left.remove_prefix(std::size_t(put));
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace kelv::rt
