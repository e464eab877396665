// PRINTMENU: the print menu.
#include "context/menu_loop.hpp"
#include "context/notices.hpp"
#include "data/frequency_indexes.hpp"
#include "tables/frequency_table.hpp"
#include "print/every_group.hpp"
#include "print/print.hpp"
#include "print/report.hpp"
#include "query/query.hpp"

namespace kelv::print {

namespace {

// The list titles of the first six rows, each in the order of the same number.
constexpr const char* kListTitles[] = {"Listing By Agency Name", "Listing By Frequency", "Listing By Callsign",
                                       "Listing By City",        "Listing By Group",     "Listing By Memory Position"};

// The marked records of every group, as the list prints them, counted and listed in
// order 1; their marks are cleared once the list has printed them all.
void tagged_only(ctx::App& app) {
  ctx::Globals& g = app.g;
  rt::WorkArea& area = app.areas.area('A');
  const std::size_t print = data::frequency_field(area, "PRINT");
  ctx::notice(app, "Checking For Tagged Records", 9, "prn_hold");
  g.kount = 0;
  {
    const EveryGroup every_group(app);
    for (; !area.eof(); area.skip()) g.kount += area.logical(print);
  }
  app.screen.restore(3, 0, 21, 79, app.menu_state.fill_scrn);
  if (g.kount == 0) {
    app.sound.tone(200, 3);
    ctx::timed_notice(app, "No Tags Found", 9, "q_hold", 3);
    return;
  }
  data::set_order(app, 1);
  area.go_top();
  if (!print_report(app, "Tagged Records", true)) return;
  const EveryGroup every_group(app);
  for (; !area.eof(); area.skip())
    if (area.logical(print)) area.replace(print, "F");
}

}  // namespace

void PRINTMENU(ctx::App& app) {
  app.menu_state.screen = "kelvscrn";
  ctx::MenuLoop menu;
  menu.helpword = "PRINT";
  menu.title = "P R I N T   M E N U";
  menu.rows = {"   Agency List          ", "   Frequency List       ", "   Callsign List        ",
               "   City List            ", "   Group List           ", "   Position List        ",
               "   Build A Query List   ", "   Tagged Only          ", "   QUIT To Main Menu    "};
  menu.dispatch = [&app](int choice) {
    ctx::Globals& g = app.g;
    if (choice >= 1 && choice != 7) {
      g.title = "R E P O R T   P R I N T I N G";
      ctx::show_menu_title(app, g.title);
    }
    if (choice >= 1 && choice <= 6) {
      data::set_order(app, choice);
      app.areas.area('A').go_top();
      print_report(app, kListTitles[choice - 1], false);
    } else if (choice == 7) {
      g.prnquery = true;
      query::QUERY(app, "P R I N T   Q U E R Y", list_query_matches);
      g.prnquery = false;
    } else if (choice == 8) {
      tagged_only(app);
    }
    return ctx::MenuNext::Again;
  };
  ctx::run_menu_loop(app, menu);
  data::set_order(app, 1);
}

}  // namespace kelv::print
