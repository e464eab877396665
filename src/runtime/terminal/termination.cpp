/*
 * Notes an ending signal in one flag, which the program's waits later turn into a ProgramEnd
 * exception; the handler itself throws nothing, and a later signal overwrites an earlier one.
 */
#include "runtime/terminal/termination.hpp"

#include "runtime/error/program_end.hpp"

namespace kelv::rt {
namespace {

// Written by a signal handler, so global by necessity.
volatile std::sig_atomic_t g_asked = 0;

extern "C" void note_termination(int sig) { g_asked = sig; }

void note_on(int sig, bool keep_ignored) {
  struct sigaction old {};
  sigaction(sig, nullptr, &old);
  if (keep_ignored && old.sa_handler == SIG_IGN) return;
  struct sigaction act {};
  act.sa_handler = note_termination;
  sigemptyset(&act.sa_mask);
  act.sa_flags = 0;
  sigaction(sig, &act, nullptr);
}

}  // namespace

void install_termination_handlers() {
  note_on(SIGHUP, true);
  note_on(SIGTERM, false);
  note_on(SIGINT, false);
}

int termination_signal() { return g_asked; }

void end_if_asked() {
  if (int sig = g_asked) throw ProgramEnd{128 + sig};
}

void end_for_lost_terminal() {
  // A signal already noted keeps its exit code: after TERM this throws 143, not the hang-up's 129.
  if (!g_asked) g_asked = SIGHUP;
  end_if_asked();
  throw ProgramEnd{128 + SIGHUP};
}

}  // namespace kelv::rt
