/*
 * Opens the configured table in work area A and tells whether a DOS name means that same file.
 */
#include "data/frequency_file.hpp"

namespace kelv::data {

std::string host(ctx::App& app, const std::string& dos_name, std::source_location where) {
  return app.files.host_path(dos_name, "OPEN", where);
}

bool names_open_table(ctx::App& app, const std::string& dos_name) {
  rt::WorkArea& area = app.areas.area('A');
  if (!area.is_open()) return false;
  const rt::ResolvedName name = app.files.resolve(dos_name);
  // Compares the files themselves, not their spellings; a name without an existing file cannot
  // match.
  return name.kind == rt::ResolvedName::Kind::Path && name.exists &&
         app.fs.same_file(name.host_path, area.table().path());
}

bool open_frequency_table(ctx::App& app) {
  rt::WorkArea& area = app.areas.select('A');
  area.open(app.fs, host(app, app.g.dbffile));
  // An abandoned open returns normally, so the area's state tells the outcome.
  return area.is_open();
}

}  // namespace kelv::data
