#include "app/child_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/error/error.hpp"
#include "runtime/terminal/termination.hpp"

namespace kelv::app {

namespace {

[[noreturn]] void cannot_run(const std::string& program, int err) {
  rt::raise({.kind = rt::ErrorKind::Misc,
             .description = "cannot run the command processor",
             .operation = "RUN",
             .values = {program},
             .dos_error = rt::dos_error_from_errno(err)});
}

// Ignores a signal in this process while it lives, as system() does for its child.
class IgnoredSignal {
 public:
  explicit IgnoredSignal(int sig) : sig_(sig) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(sig_, &ignore, &old_);
  }
  ~IgnoredSignal() { sigaction(sig_, &old_, nullptr); }
  IgnoredSignal(const IgnoredSignal&) = delete;
  IgnoredSignal& operator=(const IgnoredSignal&) = delete;

 private:
  int sig_;
  struct sigaction old_ {};
};

}  // namespace

void run_child(const std::string& program, const std::string& folder) {
  // The child reports a failed exec through this pipe; a successful exec closes it.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) cannot_run(program, errno);
  IgnoredSignal interrupt(SIGINT), quit(SIGQUIT);
  pid_t pid = ::fork();
  if (pid < 0) {
    int err = errno;
    ::close(report[0]);
    ::close(report[1]);
    cannot_run(program, err);
  }
  if (pid == 0) {
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGQUIT, SIG_DFL);
    int err = 0;
    if (::chdir(folder.c_str()) != 0) err = errno;
    if (err == 0) {
      char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
      ::execv(program.c_str(), argv);
      err = errno;
    }
    ssize_t written = ::write(report[1], &err, sizeof err);
    (void)written;
    ::_exit(127);
  }
  ::close(report[1]);
  int err = 0;
  ssize_t got;
  do got = ::read(report[0], &err, sizeof err);
  while (got < 0 && errno == EINTR);
  ::close(report[0]);
  // Asked to end meanwhile: the child is hung up on too, and the program ends once it
  // has, leaving the terminal to it.
  int status = 0;
  bool hung_up = false;
  for (;;) {
    if (rt::termination_signal() && !hung_up) {
      hung_up = true;
      ::kill(pid, SIGHUP);
    }
    if (::waitpid(pid, &status, 0) >= 0 || errno != EINTR) break;
  }
  if (got == sizeof err) cannot_run(program, err);
  rt::end_if_asked();
}

}  // namespace kelv::app
