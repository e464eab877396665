// ADDRECS: the adding menu.
#include "context/menu_loop.hpp"
#include "context/services.hpp"
#include "records/record_fields.hpp"
#include "records/records.hpp"

namespace kelv::records {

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
      // Merge Another File is not part of this program yet.
      refuse(app);
      return ctx::MenuNext::Again;
    }
    return ctx::MenuNext::Leave;
  };
  app.menu_state.screen = "kelvscrn";
  run_menu_loop(app, menu);
}

}  // namespace kelv::records
