/*
 * Paints the main screen once, then loops over the menu bar until Quit is picked in the quit menu.
 * Each pass lays the banner over the middle area, reads a choice, puts the saved area back and
 * runs the chosen submenu. The saved area sits in the shared menu_state, where the code menu
 * repaints from it too, so it must be taken before the first banner is drawn.
 */
#include "app/dos_shell.hpp"
#include "app/program.hpp"
#include "codes/codes.hpp"
#include "context/notices.hpp"
#include "context/services.hpp"
#include "data/data.hpp"
#include "print/print.hpp"
#include "records/records.hpp"
#include "runtime/keyboard/key_codes.hpp"
#include "video/video.hpp"

namespace kelv::app {

namespace {

constexpr char kShade = '\xB0';

void video_switch(ctx::App& app, const char* how) {
  app.screen.refresh();
  video::VIDEO(app.video, {std::string(how)});
  app.display.show();
}

void draw_main_screen(ctx::App& app) {
  ctx::Globals& g = app.g;
  app.screen.set_color(g.maincolor);
  app.screen.clear_all();
  app.ui.WINDOW(0, 0, 2, 79, "", g.maincolor, "temp");
  app.ui.WINDOW(3, 0, 21, 79, "", "W+/N", "temp");
  // Fills the inside of the frame just drawn: rows 4 to 20 and columns 1 to 78 leave its border at
  // 3, 21, 0 and 79 intact.
  for (int row = 4; row <= 20; ++row) app.screen.say(row, 1, std::string(78, kShade));
  app.ui.WINDOW(22, 0, 24, 79, "", g.maincolor, "temp");
  if (g.help_found) {
    app.screen.set_color("W+/N");
    app.ui.CENTER(21, " F1 For Help ");
    app.screen.set_color(g.maincolor);
  }
  ctx::MAIN_UPDAT(app);
}

void banner_box(ctx::App& app) {
  ctx::message_box(app,
                   {"                                ", "    Radio Frequency Database    ",
                    "   For The Demanding Listener   ", "                                "},
                   "mainhold");
}

int menu_bar(ctx::App& app, int& choice) {
  app.screen.set_color(app.g.maincolor);
  app.menu.prompt(1, 1, "   Search Menu   ");
  app.menu.prompt(1, 18, "   Code Menu     ");
  app.menu.prompt(1, 35, "   Print Menu    ");
  app.menu.prompt(1, 52, "   File Menu     ");
  app.menu.prompt(1, 68, "   Quit    ");
  return app.menu.run(choice, "MAINMENU", "CHOICE");
}

enum class QuitChoice { Stay, Quit };

// Only row 1 quits; Shell comes back as Stay once DOS_SHELL returns, as does any other result.
QuitChoice quit_menu(ctx::App& app) {
  ctx::Globals& g = app.g;
  g.helpword = "QUIT";
  int choice = app.ui.POPMENU({"   Quit     ", "   Shell    ", "   Resume   "}, g.shadow, g.menucolor,
                              "mainhold");
  app.screen.set_color(g.maincolor);
  if (choice == 1) return QuitChoice::Quit;
  if (choice == 2) DOS_SHELL(app);
  return QuitChoice::Stay;
}

}  // namespace

void MAINMENU(ctx::App& app) {
  ctx::Globals& g = app.g;
  ctx::MenuState& m = app.menu_state;
  const ctx::PrivateFrame menu_variables(
      app.vars, {{"FILL_SCRN", &m.fill_scrn}, {"BANNER", &m.banner}, {"SCREEN", &m.screen}});
  if (g.scr_blank) video_switch(app, "OFF");
  m.banner = "Kelvara! Pro v3.55";
  draw_main_screen(app);
  m.fill_scrn = app.screen.save(3, 0, 21, 79);
  if (g.scr_blank) {
    // The finished screen is saved before the switch and put back after it, so the picture does
    // not depend on what the switch leaves.
    std::string whole = app.screen.save_all();
    video_switch(app, "ON");
    app.screen.restore_all(whole);
  }

  int choice = 1;
  for (;;) {
    app.screen.refresh();
    video::Result shown = video::CURSOR(app.video, {});
    if (std::holds_alternative<bool>(shown) && std::get<bool>(shown)) app.screen.show_cursor(false);
    m.screen = "kelvscrn";
    g.helpword = "GENERAL";
    // Esc is bound only while the bar waits; it is unbound before a submenu opens, since the
    // search menu ends on Esc.
    app.keyboard.bind(rt::key::kEsc, [&app](const rt::HotKeyCall&) { ctx::NO_ESC(app); });
    banner_box(app);
    int chosen = menu_bar(app, choice);
    app.screen.restore(3, 0, 21, 79, m.fill_scrn);
    app.keyboard.unbind(rt::key::kEsc);
    // A choice whose flag is off fails every test: 2 without c_found drops through to the tone,
    // and the loop goes round again.
    if (chosen == 5) {
      if (quit_menu(app) == QuitChoice::Quit) return;
    } else if (chosen == 1 && g.s_found) {
      SRCHMENU(app);
    } else if (chosen == 2 && g.c_found) {
      codes::CODES(app);
    } else if (chosen == 3) {
      print::PRINTMENU(app);
    } else if (chosen == 4) {
      data::UTILMENU(app);
    } else {
      // Search without an open table, Code without the code table.
      app.sound.tone(200, 3);
    }
  }
}

}  // namespace kelv::app
