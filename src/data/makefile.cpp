// MAKEFILE: the dialogue that creates a new frequency table.
#include "context/services.hpp"
#include "context/notices.hpp"
#include "data/data.hpp"
#include "data/frequency_indexes.hpp"
#include "data/frequency_file.hpp"
#include "tables/frequency_table.hpp"
#include "data/table_name.hpp"
#include "runtime/fs/dos_name.hpp"
#include "runtime/io/held_file.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::data {

namespace {

// Room a new table and its indexes need on the data drive.
constexpr std::uint64_t kRoomForTable = 14000;

// Only N or n refuses; any other answer, an empty one included, lets MAKEFILE go on to replace the
// file.
bool overwrite_refused(ctx::App& app) {
  app.sound.tone(200, 3);
  const std::string answer = ctx::ask(app, "File Already Exists... Over-write ? ", std::string("N"), 9, "new_hold");
  return answer == "N" || answer == "n";
}

// The table open here is ours to replace; any other holder is another program.
bool held_by_another_program(ctx::App& app, const std::string& file) {
  if (!app.files.file_exists(file)) return false;
  const std::string path = host(app, file);
  rt::WorkArea& open = app.areas.area('A');
  if (open.is_open() && app.fs.same_file(open.table().path(), path)) return false;
  return rt::io::held_now(app.fs, path);
}

}  // namespace

void MAKEFILE(ctx::App& app, const std::string* name) {
  ctx::Globals& g = app.g;
  if (app.files.disk_space(g.drivenum.value_or(0)) < kRoomForTable) {
    ctx::DISKFULL(app);
    return;
  }
  const std::string typed =
      name ? *name : rt::alltrim(ctx::ask(app, "Enter Name Of Database To Create : ", 7, 9, "new_hold"));
  // With no table found so far there is nothing to go back to, so an empty name ends the program;
  // otherwise it just leaves the dialogue.
  if (typed.empty() && !g.s_found) ctx::end_program(app);
  if (typed.empty() || rt::dos_upper(typed).starts_with("KELV35")) return;

  const std::string base = rt::alltrim(typed);
  std::string why = refused_table_name(base);
  // Checks TEMPLATE.MDF alone, the working file MAKETEMP builds through; TEMP.MDF plays no part
  // here.
  if (why.empty()) why = working_file_in_use(app);
  if (!why.empty()) {
    app.sound.tone(200, 3);
    ctx::timed_notice(app, why, 9, "new_hold", 3);
    return;
  }
  // The overwrite question and the holder check both come before close_all, so a refusal leaves
  // the open table and the globals as they were.
  const std::string file = g.drive + g.path + base + ".MDF";
  if (app.files.file_exists(file) && overwrite_refused(app)) return;
  if (held_by_another_program(app, file)) {
    in_use_notice(app, file);
    return;
  }
  if (!g.starterror) ctx::notice(app, "Creating " + rt::dos_upper(base), 9, "new_hold");

  // The file being replaced may be the table open in area A, so it has to be closed before
  // MAKETEMP writes over it.
  app.areas.close_all();
  MAKETEMP(app, file);
  g.s_found = true;
  rt::WorkArea& area = app.areas.select('A');
  // MAKETEMP leaves its work area closed, so the new table is opened here before the placeholder
  // and the indexes are made.
  area.open(app.fs, host(app, file));
  add_placeholder_if_empty(area);

  g.inuse = base + ".MDF";
  g.dbffile = file;
  const auto names = index_names_for(file);
  std::copy(names.begin(), names.end(), g.s_index);
  g.group_open = "";
  KELV_NDX(app);

  // close_all shut the help table too; it is opened again in B, then A is selected so that the
  // frequency table is current on return.
  if (g.help_found) app.areas.select('B').open(app.fs, host(app, "HELP.DAT"), false);
  app.areas.select('A');
}

}  // namespace kelv::data
