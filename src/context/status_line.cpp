/*
 * Repaints row 23 around the free-space figure, then puts back the colour it found.
 */
#include "runtime/value/trim.hpp"
#include "context/services.hpp"

namespace kelv::ctx {

void MAIN_UPDAT(App& app) {
  const Globals& g = app.g;
  std::string before = app.screen.set_color(g.maincolor);
  app.screen.clear(23, 1, 23, 78);
  app.ui.CENTER(23, app.menu_state.banner);
  // An INUSE of 10 characters after trimming starts at column 67 and ends at 76.
  app.screen.say(23, 77 - static_cast<int>(rt::rtrim(g.inuse).size()), g.inuse);
  app.screen.say(23, 3, DISKROOM(app) + " Bytes");
  app.screen.set_color(before);
}

std::string DISKROOM(App& app) {
  return std::to_string(app.files.disk_space(app.g.drivenum.value_or(0)));
}

}  // namespace kelv::ctx
