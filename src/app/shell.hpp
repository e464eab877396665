#pragma once
// The application shell's procedures that the subsystems call: display restore and video
// errors, the status line and free-space figure, the settings file, the drive number,
// and the end of the program.

#include <source_location>
#include <string>

#include "app/app.hpp"

namespace kelv::app {

// Thrown to end the program at once (the quit service); main catches it and leaves the
// terminal showing what was drawn last. Nothing else may catch it.
struct ProgramEnd {
  int status = 0;
};
// Shows the screen as it stands and ends the program.
[[noreturn]] void end_program(App& app, int status = 0);

void MODE_RST(App& app);
[[noreturn]] void MODE_ERROR(App& app);

void MAIN_UPDAT(App& app);
std::string DISKROOM(App& app);
void DISKFULL(App& app);

void SAVE_SET(App& app);
void REST_SET(App& app);
bool DRIVELINE(App& app, const std::string& drive);

}  // namespace kelv::app
