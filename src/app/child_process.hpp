#pragma once
// Running a DOS command: the command processor as a child process of the host.

#include <string>

namespace kelv::app {

// Runs the program at host path `program` in the host folder `folder` with the
// process's environment and terminal, and waits for it to end; the caller hands the
// terminal over first. Interrupt and quit signals go to the child only. Raises
// ErrorKind::Misc (operation "RUN", the DOS error number of the failure) when the
// program cannot be started. When the program is asked to end (TERM, a hang-up) while
// the child runs, the child gets a hang-up and ProgramEnd follows once it has ended.
void run_child(const std::string& program, const std::string& folder);

}  // namespace kelv::app
