/*
 * Redraws row 23 with the banner centred, free space on the left and the table's name on the
 * right, then puts the caller's colour back.
 */
#include "app/shell.hpp"

namespace kelv::app {

void MAIN_UPDAT(App& app) {
  const Globals& g = app.g;
  std::string before = app.screen.set_color(g.maincolor);
  app.screen.clear(23, 1, 23, 78);
  app.ui.CENTER(23, app.menu_state.banner);
  // Trailing spaces do not count: "KELV.MDF" has length 8, so it starts at column 69 and ends at
  // column 76. A blank name counts as 0.
  std::size_t used = app.g.inuse.find_last_not_of(' ');
  int length = used == std::string::npos ? 0 : int(used + 1);
  app.screen.say(23, 77 - length, g.inuse);
  app.screen.say(23, 3, DISKROOM(app) + " Bytes");
  app.screen.set_color(before);
}

std::string DISKROOM(App& app) {
  return std::to_string(app.files.disk_space(app.g.drivenum.value_or(0)));
}

}  // namespace kelv::app
