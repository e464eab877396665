/*
 * Returns to the starting mode before clearing, so the message lands on row 0 of an empty screen,
 * then exits with status 1.
 */
#include "context/display_mode.hpp"
#include "context/services.hpp"

namespace kelv::ctx {

void MODE_ERROR(App& app) {
  switch_mode(app, app.g.startmode);
  app.clock.sleep_ms(500);
  app.screen.clear_all();
  app.sound.tone(200, 3);
  app.screen.say(0, 0, "Video Error # " + std::to_string(app.g.videoerror) +
                           " Try Using /C or /M To Force Color Or Mono");
  app.screen.set_cursor(1, 0);
  end_program(app, 1);
}

}  // namespace kelv::ctx
