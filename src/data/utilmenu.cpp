// UTILMENU: the File menu.
#include "context/menu_loop.hpp"
#include "context/services.hpp"
#include "data/data.hpp"

namespace kelv::data {

// Runs the File menu until its last row is chosen. The helpword "FILE" and the row number also
// pick the topic in help_topic, whose list follows the same order, so a moved row must move there
// too.
void UTILMENU(ctx::App& app) {
  const ctx::MenuLoop menu{
      .helpword = "FILE",
      .title = "F I L E   M E N U",
      .rows = {"   Change Database       ", "   Make A New Database   ", "   Drive / Path Set-Up   ",
               "   Reindex Database      ", "   Open A Group          ", "   Exit Group            ",
               "   Save Set-Up           ", "   Undo Set-Up           ", "   File Conversion       ",
               "   QUIT To Main Menu     "},
      .last_row_leaves = true,
      .dispatch =
          [&app](int choice) {
            // Choices count the rows from 1. Those that change the database, the paths or the
            // saved set-up are followed by MAIN_UPDAT, which must come after the change.
            switch (choice) {
              case 1: PICKFILE(app); ctx::MAIN_UPDAT(app); break;
              case 2: MAKEFILE(app); ctx::MAIN_UPDAT(app); break;
              case 3: PICKDIR(app); ctx::MAIN_UPDAT(app); break;
              case 4: PACKFILES(app); ctx::MAIN_UPDAT(app); break;
              case 5: GRP_OPEN(app); break;
              // The filter and FILTERED stay: with the empty group it admits every record.
              case 6: app.g.group_open = ""; break;
              case 7: ctx::SAVE_SET(app); ctx::MAIN_UPDAT(app); break;
              case 8: ctx::REST_SET(app); break;
              case 9: FILECNVT(app); break;
              // Row 10 needs no case, since last_row_leaves makes it the way out.
              default: break;
            }
            return ctx::MenuNext::Again;
          },
      .after_choice = {},
  };
  ctx::run_menu_loop(app, menu);
}

}  // namespace kelv::data
