// FILECHK: the start-up check of the data files, run while the title is shown.
#include "context/display_mode.hpp"
#include "context/services.hpp"
#include "context/notices.hpp"
#include "data/data.hpp"
#include "data/frequency_indexes.hpp"
#include "data/frequency_file.hpp"
#include "tables/frequency_table.hpp"

namespace kelv::data {

namespace {

// Rebuilds the indexes with the status line left alone.
void rebuild_at_start(ctx::App& app) {
  app.g.starterror = true;
  KELV_NDX(app);
  app.g.starterror = false;
}

// The configured table is missing: create KELV.MDF, or let the user choose a table.
void create_or_choose(ctx::App& app) {
  ctx::MODE_RST(app);
  const bool any_table = !app.files.list("*.MDF").empty();
  app.ui.CLS();
  if (!any_table) {
    ctx::timed_notice(app, "No Data Files Found... Creating KELV.MDF", 9, "srchhold", 3);
    app.g.starterror = true;
    const std::string name = "KELV";
    MAKEFILE(app, &name);
    app.g.starterror = false;
  } else {
    PICKFILE(app);
    if (!indexes_fit(app)) {
      ctx::notice(app, "Index(s) File Missing... Reindexing", 13, "errhold");
      rebuild_at_start(app);
    }
  }
  CODEHELP(app);
}

// The text mode back from the title picture; a failed switch ends the program. The
// switch clears the display, so the screen takes over the cleared card, not the title.
void leave_title(ctx::App& app) {
  app.keyboard.inkey(2);
  if (const int mode = ctx::switch_mode(app, app.g.newmode); mode < 0) {
    app.g.videoerror = mode;
    ctx::MODE_ERROR(app);
  }
}

// The configured table is open in another program: the user chooses another.
void choose_instead_of_held(ctx::App& app) {
  ctx::MODE_RST(app);
  app.ui.CLS();
  in_use_notice(app, app.g.dbffile);
  PICKFILE(app);
  CODEHELP(app);
}

}  // namespace

void FILECHK(ctx::App& app) {
  if (!app.files.file_exists(app.g.dbffile)) {
    create_or_choose(app);
    return;
  }
  if (!open_frequency_table(app)) {
    choose_instead_of_held(app);
    return;
  }
  if (!indexes_fit(app)) {
    leave_title(app);
    app.sound.tone(200, 3);
    ctx::notice(app, "Index File(s) Missing... Reindexing", 9, "srchhold");
    rebuild_at_start(app);
  } else {
    open_indexes(app);
  }
  add_placeholder_if_empty(app.areas.area('A'));
  app.g.s_found = true;
  CODEHELP(app);
}

}  // namespace kelv::data
