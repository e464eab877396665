/*
 * Decides what follows a failure: handle_error turns the error into a HandlerCall and passes it to
 * the handler for its kind. Only an open, print or miscellaneous failure can come back with an
 * answer; the other kinds end in SHUTDOWN. guarded() reads that answer together with the kind, so
 * a changed result here changes what is retried there.
 */
#include "errors/errors.hpp"
#include "runtime/keyboard/key_codes.hpp"

namespace kelv::errors {

void EXPR_ERROR(ctx::App& app, const HandlerCall& call) { SHUTDOWN(app, "1", call.line); }
void UNDEF_ERRO(ctx::App& app, const HandlerCall& call) { SHUTDOWN(app, "2", call.line); }
void DB_ERROR(ctx::App& app, const HandlerCall& call) { SHUTDOWN(app, "5", call.line); }

bool OPEN_ERROR(ctx::App& app, const HandlerCall& call) {
  // Both conditions count: a held file met by another operation than USE still ends the program.
  if (call.held_by_other && call.model == "USE") return false;
  SHUTDOWN(app, "4", call.line);
}

bool MISC_ERROR(ctx::App& app, const HandlerCall& call) {
  app.screen.clear_all();
  app.screen.say(0, 0, std::to_string(call.dos_error));
  app.keyboard.inkey(0);
  return true;
}

bool PRINT_ERRO(ctx::App& app, const HandlerCall& call) {
  // Row 0 is saved because the question overwrites it; keys other than Y and N are ignored.
  std::string row0 = app.screen.save(0, 0, 0, 79);
  app.screen.clear(0, 0, 0, 79);
  app.screen.say(0, 0, "Printer Not Ready");
  app.screen.say(0, 65, "Retry? (Y/N)");
  for (;;) {
    int key = app.keyboard.inkey(0);
    if (key == 'N' || key == 'n') SHUTDOWN(app, "6", call.line);
    if (key == 'Y' || key == 'y') break;
  }
  app.screen.restore(0, 0, 0, 79, row0);
  return true;
}

bool handle_error(ctx::App& app, const rt::Error& error) {
  HandlerCall call = handler_call(error);
  switch (error.kind()) {
    // The first three cases need no break, as their handlers never return.
    case rt::ErrorKind::Expression: EXPR_ERROR(app, call);
    case rt::ErrorKind::Undefined: UNDEF_ERRO(app, call);
    case rt::ErrorKind::Database: DB_ERROR(app, call);
    case rt::ErrorKind::Open: return OPEN_ERROR(app, call);
    case rt::ErrorKind::Print: return PRINT_ERRO(app, call);
    case rt::ErrorKind::Misc: break;
  }
  return MISC_ERROR(app, call);
}

}  // namespace kelv::errors
