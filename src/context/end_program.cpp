#include "context/services.hpp"

namespace kelv::ctx {

void end_program(App& app, int status) {
  // The command processor takes over on a fresh line, as DOS starts its prompt there.
  if (app.screen.cursor_col() != 0) app.screen.set_cursor(app.screen.cursor_row() + 1, 0);
  app.screen.refresh();
  throw rt::ProgramEnd{status};
}

}  // namespace kelv::ctx
