// STUB, to be deleted at merge: stand-ins for the shell's procedures that the data files
// call, so this branch links and its tests run. The shell branch has the real ones.
#include "app/shell.hpp"

namespace kelv::app {

void end_program(App& app, int status) {
  app.screen.refresh();
  throw ProgramEnd{status};
}

void MODE_RST(App&) {}

void MODE_ERROR(App& app) { end_program(app, 1); }

void MAIN_UPDAT(App&) {}

std::string DISKROOM(App& app) { return std::to_string(app.files.disk_space(app.g.drivenum.value_or(0))); }

void DISKFULL(App& app) {
  app.sound.tone(200, 3);
  app.ui.POPONE("Disk Full", std::string(), 9, app.g.shadow, app.g.menucolor, "new_hold", std::string(), 3.0);
}

}  // namespace kelv::app
