#pragma once
// Requests to end the program from outside: a hang-up, TERM or INT. Their handlers only
// note the signal (touching the terminal there could stop the program, when a child owns
// it); the waits for keys and for a child end the program when they see the note.

#include <csignal>

namespace kelv::rt {

// Installs the handlers (without restarting interrupted waits, so they notice at once).
// A hang-up ignored when the program started (nohup) stays ignored.
void install_termination_handlers();

// The signal that asked the program to end, or 0.
int termination_signal();

// Throws ProgramEnd with 128 plus the signal when one asked the program to end.
void end_if_asked();

// The terminal is gone (end of input, a read error, a hang-up seen on the line): ends
// the program as a hang-up does.
[[noreturn]] void end_for_lost_terminal();

}  // namespace kelv::rt
