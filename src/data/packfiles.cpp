// PACKFILES: Reindex Database, the pack of the code and frequency tables.
#include "context/attempt.hpp"
#include "context/notices.hpp"
#include "data/data.hpp"
#include "data/frequency_file.hpp"
#include "tables/frequency_table.hpp"
#include "data/group_filter.hpp"
#include "runtime/table/area_indexes.hpp"

namespace kelv::data {

namespace {

// KELV35.001 packed and its index KELV35.002 rebuilt on code_num, in work area A.
void pack_code_table(ctx::App& app) {
  rt::WorkArea& area = app.areas.select('A');
  area.open(app.fs, host(app, "KELV35.001"));
  // Held by another program, it is packed another time.
  if (!area.is_open()) return;
  area.pack();
  const std::string index = host(app, "KELV35.002");
  ctx::attempt(app, [&] { rt::AreaIndexes::rebuild(app.fs, area.table(), {{index, "code_num"}}); });
  area.close();
}

}  // namespace

void PACKFILES(ctx::App& app) {
  ctx::Globals& g = app.g;
  if (g.filtered) clear_group_filter(app);
  g.group_open = "";
  ctx::notice(app, "Reindexing Database... One Moment Please", 9, "i_hold");
  if (g.c_found) pack_code_table(app);
  if (!open_frequency_table(app)) {
    in_use_notice(app, g.dbffile);
    PICKFILE(app);
    return;
  }
  rt::WorkArea& area = app.areas.current();
  ctx::attempt(app, [&] { pack_frequency_table(area); });
  KELV_NDX(app);
  if (g.filtered) {
    set_group_filter(app);
    area.go_top();
  }
}

}  // namespace kelv::data
