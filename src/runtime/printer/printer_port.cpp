/*
 * Carries printer bytes to a device file or to the standard input of a spawned command, connecting
 * on first need. A write first resends what a broken pipe left unread, then the new bytes; a send
 * that falls short drops the connection, so the next write opens a new one. For pipes a tail of
 * the sent bytes is kept to make that resend possible. Closing ends the command's input, and its
 * process is reaped later without waiting.
 */
#include "runtime/printer/printer_port.hpp"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>

extern char** environ;

namespace kelv::rt {

namespace {

// A printer that goes away mid-write must fail the write, not end the program: SIGPIPE is
// held back while the port writes and a signal raised by its writes is taken away, so
// nothing else (a DOS shell's commands) finds SIGPIPE ignored.
class PipeSignalHeld {
 public:
  PipeSignalHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    sigset_t pending;
    sigpending(&pending);
    // Noted before any write, so that a SIGPIPE already pending for someone else is left in place.
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
  }
  ~PipeSignalHeld() {
    if (raised_ && !was_pending_) {
      // The zero timeout takes the signal without waiting. It must go before the old mask returns,
      // or it would be delivered then.
      const timespec now{};
      sigtimedwait(&pipe_, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;
  void raised() { raised_ = true; }

 private:
  sigset_t pipe_;
  sigset_t old_;
  bool was_pending_ = false;
  bool raised_ = false;
};

}  // namespace

PrinterPort::PrinterPort(PrinterSetting setting) : setting_(std::move(setting)) {}

PrinterPort::~PrinterPort() { close(); }

bool PrinterPort::ready() {
  reap_ended();
  return fd_ >= 0 || open();
}

bool PrinterPort::open() {
  bool opened = false;
  switch (setting_.kind) {
    case PrinterSetting::Kind::None: return false;
    case PrinterSetting::Kind::Device: opened = open_device(); break;
    case PrinterSetting::Kind::Command: opened = start_command(); break;
  }
  struct stat st {};
  if (opened && ::fstat(fd_, &st) == 0 && S_ISFIFO(st.st_mode)) {
    const int size = ::fcntl(fd_, F_GETPIPE_SZ);
    // Stays 0 for anything but a pipe, which turns off the keeping of sent bytes.
    pipe_size_ = size > 0 ? std::size_t(size) : 65536;
  }
  return opened;
}

bool PrinterPort::open_device() {
  // Not blocking on the open: a FIFO nobody reads is a printer switched off.
  const int fd = ::open(setting_.device.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  // A busy printer holds the writes up rather than refusing them.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  return true;
}

bool PrinterPort::start_command() {
  int pipe_fds[2];
  // Close-on-exec keeps the write end out of the command, which would otherwise hold its own input
  // open and never see its end. The dup2 onto standard input clears the flag for that copy.
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
  // A spooler's own words would land on the program's screen.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A spooler as it would be started from a shell, whatever the program was started with.
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  // The set was empty for the mask, so nothing is blocked; with SIGPIPE added it now lists the
  // signals put back to their default action.
  sigaddset(&signals, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<char*> argv;
  argv.reserve(setting_.command.size() + 1);
  for (std::string& word : setting_.command) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(pipe_fds[0]);
  if (failed != 0) {
    ::close(pipe_fds[1]);
    return false;
  }
  fd_ = pipe_fds[1];
  command_ = pid;
  return true;
}

std::size_t PrinterPort::write(std::string_view bytes) {
  PipeSignalHeld held;
  while (!unread_.empty()) {
    if (fd_ < 0 && !open()) return 0;
    // Taken out first because send() may fill unread_ itself.
    const std::string earlier = std::exchange(unread_, {});
    bool broken_pipe = false;
    const std::size_t taken = send(earlier, broken_pipe);
    if (broken_pipe) held.raised();
    if (taken < earlier.size()) {
      // What the pipe still held comes before what was never sent, so order is kept. The 0 tells
      // the caller that none of its new bytes went.
      unread_ += earlier.substr(taken);
      return 0;
    }
  }
  if (fd_ < 0 && !open()) return 0;
  bool broken_pipe = false;
  const std::size_t taken = send(bytes, broken_pipe);
  if (broken_pipe) held.raised();
  return taken;
}

std::size_t PrinterPort::send(std::string_view bytes, bool& broken_pipe) {
  std::size_t taken = 0;
  while (taken < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + taken, bytes.size() - taken);
    if (n > 0) {
      taken += std::size_t(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      broken_pipe = n < 0 && errno == EPIPE;
      break;
    }
  }
  if (pipe_size_ > 0) {
    // Only the newest pipe_size_ bytes can still be unread. Cutting at twice that spares a move on
    // each write: with 65536, 131073 bytes shrink to 65536.
    sent_.append(bytes.substr(0, taken));
    if (sent_.size() > 2 * pipe_size_) sent_.erase(0, sent_.size() - pipe_size_);
  }
  if (taken < bytes.size()) {
    int left = 0;
    // A pipe is read in order, so the unread bytes are the last ones sent: with 100 sent and 30
    // left, the final 30 are kept. They still count as taken, so the caller does not repeat them.
    // This must precede drop_connection(), which clears sent_ and closes the pipe.
    if (pipe_size_ > 0 && ::ioctl(fd_, FIONREAD, &left) == 0 && left > 0)
      unread_ = sent_.substr(sent_.size() - std::min(sent_.size(), std::size_t(left)));
    drop_connection();
  }
  return taken;
}

void PrinterPort::close() {
  drop_connection();
  unread_.clear();
  reap_ended();
}

void PrinterPort::drop_connection() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  pipe_size_ = 0;
  sent_.clear();
  if (command_ > 0) ended_.push_back(command_);
  command_ = -1;
}

void PrinterPort::reap_ended() {
  std::erase_if(ended_, [](pid_t pid) {
    int status = 0;
    // 0 means still running, so the pid stays for a later call; a reaped pid or an error removes
    // it.
    return ::waitpid(pid, &status, WNOHANG) != 0;
  });
}

}  // namespace kelv::rt
