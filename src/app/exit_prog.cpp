#include "context/display_mode.hpp"
#include "app/program.hpp"

namespace kelv::app {

bool data_location_moved(const ctx::Globals& g) {
  const std::string start = g.homepath == "\\" ? "\\" : g.homepath + "\\";
  return g.drive != g.homedrive || g.path.compare(0, start.size(), start) != 0;
}

void EXITPROG(ctx::App& app) {
  ctx::Globals& g = app.g;
  app.reader.clear_gets();
  app.areas.close_all();
  if (data_location_moved(g)) {
    // On DOS two commands (the start-up drive, then CD to the start-up directory) put
    // back what the data location changed. Here the program never changes its own
    // working directory and a child process could not change it, so they would have
    // no effect: none is run.
  }

  app.screen.show_cursor(true);
  ctx::switch_mode(app, g.startmode);
  app.keyboard.inkey(0.5);
  app.screen.set_color("W+/N");
  app.screen.clear_all();
  app.screen.say(0, 0, "Thank You For Using Kelvara!");
  app.screen.set_cursor(1, 0);
  app.screen.set_color(g.startcolor);
  app.screen.refresh();
}

}  // namespace kelv::app
