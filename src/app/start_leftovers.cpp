/*
 * Cleans the start folder, then the data directory if it exists and differs.
 */
#include "app/program.hpp"
#include "tables/leftovers.hpp"

namespace kelv::app {

void remove_start_leftovers(ctx::App& app) {
  data::remove_leftovers(app.fs, app.files.host_cwd());
  // Resolving NUL there yields the directory's host path and whether it exists.
  const rt::ResolvedName data = app.files.resolve(app.g.drive + app.g.path + "NUL");
  if (data.kind == rt::ResolvedName::Kind::NulDevice && data.exists && data.host_path != app.files.host_cwd())
    data::remove_leftovers(app.fs, data.host_path);
}

}  // namespace kelv::app
