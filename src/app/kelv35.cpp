#include "app/program.hpp"
#include "errors/errors.hpp"
#include "context/services.hpp"
#include "help/help.hpp"

namespace kelv::app {

void set_start_up_switches(ctx::App& app) {
  app.modes.bell = false;
  app.screen.show_cursor(false);
  app.modes.confirm = true;
  // Scoreboard off: the read writes no status text anyway. Alt-C breaks nothing here.
  app.keyboard.set_typeahead(1);
  app.modes.wrap = true;
  // F1 calls HELP wherever the program waits for a key (CODEHELP unbinds it when there is
  // no help table).
  help::bind_help_key(app);
}

namespace {

void run(ctx::App& app, const std::vector<std::string>& words) {
  std::optional<std::string> par1;
  if (!words.empty()) par1 = words.front();
  set_start_up_switches(app);
  app.ui.CLS();
  DEF_PUBLIC(app);
  SET_VMODE(app, par1);
  INIT_PROG(app);
  remove_start_leftovers(app);
  SET_COLOR(app);
  TITLSCRN(app);
  MAINMENU(app);
  EXITPROG(app);
}

}  // namespace

void KELV35(ctx::App& app, const std::vector<std::string>& words) {
  try {
    run(app, words);
  } catch (const rt::Error& e) {
    // A failure raised outside the services' operations, which reported theirs inside
    // the operation (before ERRORSYS, or without it in a test): its handler has the last
    // word, and the program cannot go on from here whatever it answers.
    errors::handle_error(app, e);
    ctx::end_program(app, 1);
  }
}

}  // namespace kelv::app
