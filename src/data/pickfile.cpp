// PICKFILE: choosing a table of the data directory and opening it.
#include "context/services.hpp"
#include "context/notices.hpp"
#include "data/data.hpp"
#include "data/frequency_indexes.hpp"
#include "data/frequency_file.hpp"
#include "tables/frequency_table.hpp"
#include "runtime/fs/dos_name.hpp"
#include "runtime/keyboard/key_codes.hpp"
#include "runtime/value/trim.hpp"

#include <algorithm>
#include <array>
#include <iterator>

namespace kelv::data {

namespace {

// The names that say which table is open, kept to go back to.
struct OpenTable {
  std::string inuse, dbffile, group_open;
  std::array<std::string, 6> s_index;
};

OpenTable open_table_of(const ctx::Globals& g) {
  OpenTable t{g.inuse, g.dbffile, g.group_open, {}};
  std::copy(std::begin(g.s_index), std::end(g.s_index), t.s_index.begin());
  return t;
}

// False when another program holds the chosen table: nothing is open then.
bool open_chosen(ctx::App& app, const std::string& name) {
  ctx::Globals& g = app.g;
  g.inuse = name;
  g.dbffile = g.drive + g.path + name;
  const auto names = index_names_for(g.dbffile);
  std::copy(names.begin(), names.end(), g.s_index);
  g.group_open = "";
  ctx::notice(app, "Opening " + rt::dos_upper(name), 9, "new_hold");

  rt::WorkArea& area = app.areas.current();
  area.open(app.fs, host(app, g.dbffile));
  if (!area.is_open()) return false;
  if (!indexes_fit(app)) {
    ctx::notice(app, "Index(s) File Missing... Reindexing", 13, "errhold");
    KELV_NDX(app);
  } else {
    open_indexes(app);
  }
  add_placeholder_if_empty(area);
  return true;
}

// The table that was open before a held one was chosen, with its indexes; false when
// another program took it meanwhile.
bool reopen(ctx::App& app, const OpenTable& before) {
  ctx::Globals& g = app.g;
  g.inuse = before.inuse;
  g.dbffile = before.dbffile;
  g.group_open = before.group_open;
  std::copy(before.s_index.begin(), before.s_index.end(), g.s_index);
  if (!open_frequency_table(app)) return false;
  open_indexes(app);
  return true;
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
  const OpenTable before = open_table_of(g);
  // A table another program holds is not opened (and the one open before is closed by
  // the attempt): the list comes again, and left without a choice it goes back to the
  // table open before, while that one is free.
  bool closed = false;
  for (;;) {
    const std::string name = POPDIR(app, g.drive + rt::alltrim(g.path) + "*.MDF", g.shadow, g.menucolor);
    if (!name.empty()) {
      if (open_chosen(app, name)) break;
      in_use_notice(app, name);
      closed = true;
      continue;
    }
    if (!g.s_found) abort_program(app);
    const bool listed = app.keyboard.last_key() == rt::key::kEsc;
    if (!listed) ctx::timed_notice(app, "No Files Found", 9, "new_hold", 2);
    if (!closed || reopen(app, before)) break;
    in_use_notice(app, before.dbffile);
    if (!listed) abort_program(app);  // nothing left to choose from
  }
  g.s_found = true;
}

}  // namespace kelv::data
