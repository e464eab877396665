// ADDRECS: the adding menu.
#include "context/menu_loop.hpp"
#include "context/services.hpp"
#include "tables/frequency_table.hpp"
#include "records/record_fields.hpp"
#include "records/records.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::records {

namespace {

// After a merge: a blank first record in agency order (the placeholder of a new table)
// is packed away, with every other record marked deleted. A table left without records
// gets its placeholder again, as a frequency table always holds one.
void drop_blank_first_record(ctx::App& app) {
  rt::WorkArea& area = app.areas.area('A');
  if (area.index_count() >= 1) area.set_controlling(1);
  area.go_top();
  if (area.eof() || !rt::trim_view(field_bytes(area, "agency_nam")).empty() ||
      !rt::trim_view(field_bytes(area, "frequency")).empty())
    return;
  area.delete_record();
  area.pack();
  data::add_placeholder_if_empty(area);
}

}  // namespace

void ADDRECS(ctx::App& app) {
  ctx::MenuLoop menu;
  menu.helpword = "ADDREC";
  menu.title = "A D D I N G   R E C O R D S";
  menu.rows = {"   Add A Single Record   ", "   Merge Another File    ", "   QUIT To Search Menu   "};
  menu.dispatch = [&app](int choice) {
    ctx::Globals& g = app.g;
    app.menu_state.screen = "kelvscrn";
    if (choice == 1) {
      if (!room_to_add(app)) {
        ctx::DISKFULL(app);
        return ctx::MenuNext::Leave;
      }
      g.adding = true;
      KELVSCRN(app);
      g.adding = false;
      ctx::MAIN_UPDAT(app);
      return ctx::MenuNext::Again;
    }
    if (choice == 2) {
      APPRECS(app);
      drop_blank_first_record(app);
      ctx::MAIN_UPDAT(app);
      return ctx::MenuNext::Again;
    }
    return ctx::MenuNext::Leave;
  };
  app.menu_state.screen = "kelvscrn";
  run_menu_loop(app, menu);
}

}  // namespace kelv::records
