#include "context/display_mode.hpp"
#include "context/services.hpp"
#include "errors/errors.hpp"

namespace kelv::errors {

void SHUTDOWN(ctx::App& app, const std::string& msg, int line) {
  ctx::switch_mode(app, app.g.startmode);
  // Before SET_COLOR ran (a bad settings file) the start-up colour is still the screen's own.
  app.screen.set_color(app.g.startcolor.empty() ? "W/N" : app.g.startcolor);
  app.screen.clear_all();
  app.screen.say(0, 0, "KELVARA! Error Code " + msg + " " + std::to_string(line));
  app.reader.clear_gets();
  app.areas.close_all();
  app.keyboard.inkey(3);
  app.screen.show_cursor(true);
  ctx::end_program(app, 1);
}

}  // namespace kelv::errors
