#include "data/frequency_file.hpp"

namespace kelv::data {

std::string host(ctx::App& app, const std::string& dos_name, std::source_location where) {
  return app.files.host_path(dos_name, "OPEN", where);
}

bool names_open_table(ctx::App& app, const std::string& dos_name) {
  rt::WorkArea& area = app.areas.area('A');
  if (!area.is_open()) return false;
  const rt::ResolvedName name = app.files.resolve(dos_name);
  return name.kind == rt::ResolvedName::Kind::Path && name.exists &&
         app.fs.same_file(name.host_path, area.table().path());
}

void open_frequency_table(ctx::App& app) {
  app.areas.select('A').open(app.fs, host(app, app.g.dbffile));
}

}  // namespace kelv::data
