// CODEHELP: the code table noted, the help table opened, the title ended.
#include "context/services.hpp"
#include "data/data.hpp"
#include "runtime/keyboard/key_codes.hpp"

namespace kelv::data {

void CODEHELP(ctx::App& app) {
  if (app.files.file_exists("KELV35.001")) app.g.c_found = true;
  if (FILES(app, {std::string("HELP.DAT"), std::string("HELP.DBT")})) {
    app.g.help_found = true;
    app.areas.select('B').open(app.fs, app.files.host_path("HELP.DAT"), false);
  } else {
    app.keyboard.unbind(rt::key::kF1);
  }
  ctx::MODE_RST(app);
  app.areas.select('A');
}

}  // namespace kelv::data
