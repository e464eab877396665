#include "data/data.hpp"
#include "data/frequency_file.hpp"
#include "data/frequency_indexes.hpp"
#include "data/group_filter.hpp"

namespace kelv::data {

void reopen_frequency_table(ctx::App& app) {
  // Another program took the table while it was closed here: the user chooses another.
  if (!open_frequency_table(app)) {
    in_use_notice(app, app.g.dbffile);
    PICKFILE(app);
    return;
  }
  open_indexes(app);
  if (app.g.filtered) set_group_filter(app);
  app.areas.current().go_top();
}

}  // namespace kelv::data
