#include "app/program.hpp"
#include "runtime/io/temporary_file.hpp"

namespace kelv::app {

void remove_start_leftovers(ctx::App& app) {
  rt::io::remove_leftovers(app.fs, app.files.host_cwd());
  const rt::ResolvedName data = app.files.resolve(app.g.drive + app.g.path + "NUL");
  if (data.kind == rt::ResolvedName::Kind::NulDevice && data.exists && data.host_path != app.files.host_cwd())
    rt::io::remove_leftovers(app.fs, data.host_path);
}

}  // namespace kelv::app
