/*
 * Ends the title, discarding whatever key cuts either wait short.
 */
#include "context/display_mode.hpp"
#include "context/services.hpp"

namespace kelv::ctx {

void MODE_RST(App& app) {
  app.keyboard.inkey(5);
  switch_mode(app, app.g.newmode);
  app.keyboard.inkey(1);
}

}  // namespace kelv::ctx
