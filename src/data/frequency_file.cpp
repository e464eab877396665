/*
 * Turns DOS names into host paths and opens the configured frequency table through such a path.
 */
#include "data/frequency_file.hpp"

namespace kelv::data {

std::string host(ctx::App& app, const std::string& dos_name, std::source_location where) {
  return app.files.host_path(dos_name, "OPEN", where);
}

void open_frequency_table(ctx::App& app) {
  app.areas.select('A').open(app.fs, host(app, app.g.dbffile));
}

}  // namespace kelv::data
