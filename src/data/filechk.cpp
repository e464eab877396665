// FILECHK: the start-up check of the data files, run while the title is shown.
#include "app/display_mode.hpp"
#include "app/shell.hpp"
#include "codes/codes.hpp"
#include "data/boxes.hpp"
#include "data/data.hpp"
#include "data/frequency_indexes.hpp"
#include "data/frequency_table.hpp"

namespace kelv::data {

namespace {

// Rebuilds the indexes with the status line left alone.
void rebuild_at_start(app::App& app) {
  app.g.starterror = true;
  KELV_NDX(app);
  app.g.starterror = false;
}

// The configured table is missing: create KELV.MDF, or let the user choose a table.
void create_or_choose(app::App& app) {
  app::MODE_RST(app);
  const bool any_table = !app.files.list("*.MDF").empty();
  app.ui.CLS();
  if (!any_table) {
    timed_notice(app, "No Data Files Found... Creating KELV.MDF", 9, "srchhold", 3);
    app.g.starterror = true;
    const std::string name = "KELV";
    MAKEFILE(app, &name);
    app.g.starterror = false;
  } else {
    PICKFILE(app);
    if (!indexes_fit(app)) {
      notice(app, "Index(s) File Missing... Reindexing", 13, "errhold");
      rebuild_at_start(app);
    }
  }
  codes::CODEHELP(app);
}

// The text mode back from the title picture; a failed switch ends the program.
void leave_title(app::App& app) {
  app.keyboard.inkey(2);
  const int result = app::switch_mode(app, app.g.newmode);
  if (result < 0) {
    app.g.videoerror = result;
    app::MODE_ERROR(app);
  }
}

}  // namespace

void FILECHK(app::App& app) {
  if (!app.files.file_exists(app.g.dbffile)) {
    create_or_choose(app);
    return;
  }
  // A missing index needs no open table to be found; a stale or damaged one does.
  const bool files_there = index_files_exist(app);
  if (files_there) open_frequency_table(app);
  if (!files_there || !indexes_fit(app)) {
    leave_title(app);
    app.sound.tone(200, 3);
    notice(app, "Index File(s) Missing... Reindexing", 9, "srchhold");
    if (!files_there) open_frequency_table(app);
    rebuild_at_start(app);
  } else {
    open_indexes(app);
  }
  add_placeholder_if_empty(app);
  app.g.s_found = true;
  codes::CODEHELP(app);
}

}  // namespace kelv::data
