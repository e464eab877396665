/*
 * Puts the frequency table back in use; go_top comes last so that order and filter decide the
 * first record.
 */
#include "data/data.hpp"
#include "data/frequency_file.hpp"
#include "data/frequency_indexes.hpp"
#include "data/group_filter.hpp"

namespace kelv::data {

void reopen_frequency_table(ctx::App& app) {
  open_frequency_table(app);
  open_indexes(app);
  if (app.g.filtered) set_group_filter(app);
  app.areas.current().go_top();
}

}  // namespace kelv::data
