/*
 * Shows pending drawing first, then leaves by exception, so control never returns to the caller.
 */
#include "app/shell.hpp"

namespace kelv::app {

void end_program(App& app, int status) {
  app.screen.refresh();
  throw ProgramEnd{status};
}

}  // namespace kelv::app
