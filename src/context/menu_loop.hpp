#pragma once
// The loop the menus below the menu bar run (search, code, print, file, adding ...): on
// each pass HELPWORD and the title on row 1, the rows in a pop-up menu, the choice carried
// out by the menu's own procedure, the work area repainted from FILL_SCRN, and again,
// until Esc or the way out. What a menu does once on entry or on leaving stays with it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "context/app.hpp"

namespace kelv::ctx {

// What the loop does once a choice has been carried out.
enum class MenuNext { Again, Leave };

struct MenuLoop {
  std::string helpword;           // HELPWORD, set on every pass
  // TITLE, set and shown on row 1 on every pass; "" leaves TITLE and row 1 to the caller
  // (a menu that shows its title once on entry).
  std::string title;
  std::vector<std::string> rows;  // shown with POPMENU in MENUCOLOR, shadow SHADOW, "mainhold"
  bool last_row_leaves = true;    // false: the last row is a choice like any other
  // Carries out the chosen row (1 ...; 0 only when the menu ended without Esc). Leave
  // ends the loop at once, without the after-choice step or the repaint.
  std::function<MenuNext(int choice)> dispatch;
  // Runs after every choice the loop goes on from, before the repaint; may be empty.
  std::function<void()> after_choice;
};

// Clears row 1 from column 1 to 78 in MAINCOLOR, which stays in force, and centres text
// on it; TITLE is not touched.
void show_menu_title(App& app, std::string_view text);

// Runs the menu until Esc (the last key 27), the last row when it leaves, or a dispatch
// that answers Leave. The screen is as the last choice or the menu left it.
void run_menu_loop(App& app, const MenuLoop& menu);

}  // namespace kelv::ctx
