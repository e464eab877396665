/*
 * Records the start-up drive and directory in the shared globals, then takes the data file names
 * from the settings file or from built-in defaults. The flags and the query text are cleared last,
 * so they start empty in both cases.
 */
#include "app/program.hpp"
#include "runtime/value/trim.hpp"
#include "context/settings_file.hpp"
#include "context/services.hpp"
#include "video/video.hpp"

namespace kelv::app {

namespace {

// Gives an empty string when the library answers with something other than text.
std::string text_of(const video::Result& r) {
  const std::string* s = std::get_if<std::string>(&r);
  return s ? *s : std::string();
}

}  // namespace

void INIT_PROG(ctx::App& app) {
  ctx::Globals& g = app.g;
  g.homedrive = text_of(video::GETDRIVE(app.video, {}));
  g.homepath = text_of(video::GETPATH(app.video, {}));
  g.drive = g.homedrive;
  g.path = rt::alltrim(g.homepath);
  // The root is the single character "\" and stays as it is; a longer path such as "\KELV" becomes
  // "\KELV\", and an empty one becomes "\".
  if (g.homepath.size() != 1) g.path += "\\";
  ctx::DRIVELINE(app, g.homedrive);

  if (app.files.file_exists(ctx::kSettingsFile)) {
    ctx::read_settings(app);
  } else {
    g.dbffile = "KELV.MDF";
    // Counts i from 0 to 5, giving KELVA.IDX to KELVF.IDX.
    for (int i = 0; i < 6; ++i) g.s_index[i] = std::string("KELV") + char('A' + i) + ".IDX";
    g.inuse = g.dbffile;
    g.group_open = "";
  }

  g.adding = g.s_found = g.c_found = g.prnquery = g.filtered = g.starterror = false;
  g.filt = "";
  app.ui.set_value(0);
}

}  // namespace kelv::app
