/*
 * Opens the frequency table in work area A and gives an empty one its first record, which needs
 * the table open already.
 */
#include "data/frequency_table.hpp"

#include "data/frequency_layout.hpp"

namespace kelv::data {

std::string host(ctx::App& app, const std::string& dos_name) { return app.files.host_path(dos_name); }

void open_frequency_table(ctx::App& app) {
  app.areas.select('A').open(app.fs, host(app, app.g.dbffile));
}

void add_placeholder_if_empty(ctx::App& app) {
  rt::WorkArea& area = app.areas.area('A');
  if (area.reccount() != 0) return;
  area.append_blank();
  const int version = area.field_index("VERSION");
  // A table without a VERSION field keeps the record wholly blank.
  if (version >= 0) area.replace(std::size_t(version), kCurrentVersion);
}

}  // namespace kelv::data
