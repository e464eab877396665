#pragma once
// The services every subsystem calls: the end of the title and video errors, the status
// line and free-space figure, the key that swallows Esc, the settings file, the drive
// number, and the end of the program.

#include <source_location>
#include <string>

#include "context/app.hpp"
#include "runtime/error/program_end.hpp"

namespace kelv::ctx {

// Shows the screen as it stands and ends the program (rt::ProgramEnd).
[[noreturn]] void end_program(App& app, int status = 0);

// Ends the title: waits up to five seconds for a key, switches to NEWMODE (unchecked)
// and waits up to one second more.
void MODE_RST(App& app);
// Restores STARTMODE, shows "Video Error # " VIDEOERROR and the advice on row 0 with a low
// tone, leaves the cursor on row 1 and ends the program.
[[noreturn]] void MODE_ERROR(App& app);

// Redraws the status line on row 23 in MAINCOLOR: free space and " Bytes" from column 3,
// the banner centred, INUSE ending at column 76. The colour in force is kept.
void MAIN_UPDAT(App& app);
// Free bytes on drive DRIVENUM (the current drive when it has none), as digits.
std::string DISKROOM(App& app);
// Does nothing: bound to Esc (27) where Esc is to be swallowed (the menu bar, and help
// going back to it).
void NO_ESC(App& app);
// Low tone and the "Disk Full" box at row 9 for three seconds; the box stays until the
// caller repaints.
void DISKFULL(App& app);

// Writes KELV35.CFG (VAR1 ... VAR12) under the standing box "Saving Set-up", then waits up
// to two seconds; the caller repaints. Raises the memory file's errors.
void SAVE_SET(App& app);
// Erases KELV35.CFG; nothing else changes.
void REST_SET(App& app);
// DRIVENUM from a drive text beginning "A:" ... "G:" (1 to 7), none for any other; true.
bool DRIVELINE(App& app, const std::string& drive);

}  // namespace kelv::ctx
