// PICKFILE: choosing a table of the data directory and opening it.
#include "context/services.hpp"
#include "context/notices.hpp"
#include "data/data.hpp"
#include "data/frequency_indexes.hpp"
#include "data/frequency_file.hpp"
#include "data/frequency_table.hpp"
#include "runtime/fs/dos_name.hpp"
#include "runtime/keyboard/key_codes.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::data {

namespace {

// The order matters: the S_INDEX names must be set before indexes_fit reads them, and the table
// must be open, since the files are checked against its contents. Both branches end with the six
// indexes open, because KELV_NDX opens them after building.
void open_chosen(ctx::App& app, const std::string& name) {
  ctx::Globals& g = app.g;
  g.inuse = name;
  g.dbffile = g.drive + g.path + name;
  const auto names = index_names_for(g.dbffile);
  std::copy(names.begin(), names.end(), g.s_index);
  g.group_open = "";
  ctx::notice(app, "Opening " + rt::dos_upper(name), 9, "new_hold");

  rt::WorkArea& area = app.areas.current();
  area.open(app.fs, host(app, g.dbffile));
  if (!indexes_fit(app)) {
    ctx::notice(app, "Index(s) File Missing... Reindexing", 13, "errhold");
    KELV_NDX(app);
  } else {
    open_indexes(app);
  }
  add_placeholder_if_empty(area);
}

// Puts back the starting colour, a clear screen and the cursor before the program ends.
[[noreturn]] void abort_program(ctx::App& app) {
  app.sound.tone(200, 3);
  ctx::timed_notice(app, "No Files Found, Aborting Program", 9, "new_hold", 3);
  app.screen.set_color(app.g.startcolor);
  app.ui.CLS();
  app.screen.show_cursor(true);
  ctx::end_program(app);
}

}  // namespace

void PICKFILE(ctx::App& app) {
  ctx::Globals& g = app.g;
  app.sound.tone(2000, 2);
  if (!g.s_found) {
    app.ui.CENTER(2, "Data File Not Found And No Set-Up File Found");
    app.ui.CENTER(3, "Choose A File, Or ESC To Abort");
  }
  const std::string name = POPDIR(app, g.drive + rt::alltrim(g.path) + "*.MDF", g.shadow, g.menucolor);
  if (!name.empty()) {
    open_chosen(app, name);
  } else if (!g.s_found) {
    // An empty name means either Esc or no matching file. With no table known yet, both end the
    // program; otherwise the last key tells them apart, and Esc leaves silently.
    abort_program(app);
  } else if (app.keyboard.last_key() != rt::key::kEsc) {
    ctx::timed_notice(app, "No Files Found", 9, "new_hold", 2);
  }
  // Changes something only after a table was chosen: with s_found false and no name, abort_program
  // does not return.
  g.s_found = true;
}

}  // namespace kelv::data
