// FILECNVT: the conversion menu.
#include "context/menu_loop.hpp"
#include "data/conversion.hpp"
#include "data/data.hpp"

namespace kelv::data {

// Runs the conversions with work area D selected, apart from area A, where the frequency table is
// opened. One ConversionFiles lives as long as the menu and is handed to each conversion by
// reference.
void FILECNVT(ctx::App& app) {
  ctx::show_menu_title(app, "F I L E   C O N V E R S I O N");
  app.areas.select('D');
  ConversionFiles files;
  const ctx::MenuLoop menu{
      .helpword = "FILECNVT",
      // The title stands once, from above; the loop leaves row 1 alone.
      .title = "",
      .rows = {"    MDF To Sequential    ", "    Sequential To MDF    ", "  Reorganize Sequential  ",
               "          Quit           "},
      .last_row_leaves = true,
      .dispatch =
          [&](int choice) {
            // Choices count the rows from 1; the help word is set before the call, so it already
            // names the conversion while that runs.
            switch (choice) {
              case 1: app.g.helpword = "MDFTOSEQ"; MDF_TO_SEQ(app, files); break;
              case 2: app.g.helpword = "SEQTOMDF"; SEQ_TO_MDF(app, files); break;
              case 3: app.g.helpword = "REMAKE"; REMAKE(app, files); break;
              default: app.sound.tone(200, 3); break;
            }
            return ctx::MenuNext::Again;
          },
      .after_choice = {},
  };
  ctx::run_menu_loop(app, menu);
  // Closes whatever the selected area still holds before A is selected again.
  app.areas.current().close();
  app.areas.select('A');
}

}  // namespace kelv::data
