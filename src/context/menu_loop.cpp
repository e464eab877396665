/*
 * Repeats one pop-up menu, passing each choice to the menu's own callback and then repainting the
 * work area. It relies on the background image the main menu saved earlier.
 */
#include "context/menu_loop.hpp"

#include "runtime/keyboard/key_codes.hpp"

namespace kelv::ctx {

namespace {

constexpr const char* kMenuHold = "mainhold";

}  // namespace

void show_menu_title(App& app, std::string_view text) {
  app.ui.CLS(1, 1, 1, 78, app.g.maincolor);
  app.ui.CENTER(1, text);
}

void run_menu_loop(App& app, const MenuLoop& menu) {
  Globals& g = app.g;
  for (;;) {
    g.helpword = menu.helpword;
    if (!menu.title.empty()) {
      g.title = menu.title;
      show_menu_title(app, g.title);
    }
    const int choice = app.ui.POPMENU(menu.rows, g.shadow, g.menucolor, kMenuHold);
    const bool way_out = menu.last_row_leaves && choice == int(menu.rows.size());
    // Esc is recognised by the last key, not by the choice number, and is tested before dispatch
    // so no action runs for it.
    if (way_out || app.keyboard.last_key() == rt::key::kEsc) return;
    if (menu.dispatch(choice) == MenuNext::Leave) return;
    if (menu.after_choice) menu.after_choice();
    app.screen.restore(3, 0, 21, 79, app.menu_state.fill_scrn);
  }
}

}  // namespace kelv::ctx
