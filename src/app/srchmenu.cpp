// SRCHMENU: the search menu.
#include "app/program.hpp"
#include "context/menu_loop.hpp"
#include "query/query.hpp"
#include "records/records.hpp"

namespace kelv::app {

namespace {

// The field each of the first six rows searches.
constexpr const char* kSearchedField[] = {"agency_nam", "frequency", "callsign", "city", "group", "position"};

// Index order 1 (agency name) is in force whenever the menu is shown.
void order_one(ctx::App& app) {
  rt::WorkArea& area = app.areas.current();
  if (area.index_count() >= 1) area.set_controlling(1);
}

// A group search sees every record, whatever group is open.
void group_search(ctx::App& app) {
  ctx::Globals& g = app.g;
  g.old_group = g.group_open;
  g.group_open.clear();
  records::SEARCH(app, "group");
  g.group_open = g.old_group;
}

}  // namespace

void SRCHMENU(ctx::App& app) {
  app.menu_state.screen = "kelvscrn";
  ctx::MenuLoop menu;
  menu.helpword = "SEARCH";
  menu.title = "S E A R C H   M E N U";
  menu.rows = {"   Agency Name Search   ", "   Frequency Search     ", "   Callsign Search      ",
               "   Municipality Search  ", "   Group Search         ", "   Position Search      ",
               "   View All Records     ", "   Build A Query        ", "   Enter New Records    ",
               "   QUIT To Main Menu    "};
  menu.dispatch = [&app](int choice) {
    if (choice == 5) {
      group_search(app);
    } else if (choice >= 1 && choice <= 6) {
      records::SEARCH(app, kSearchedField[choice - 1]);
    } else if (choice == 9) {
      records::ADDRECS(app);
    } else if (choice == 7) {
      app.areas.current().go_top();
      records::BROWSE(app, "db_udf");
    } else if (choice == 8) {
      query::QUERY(app, "Q U E R Y");
    }
    return ctx::MenuNext::Again;
  };
  menu.after_choice = [&app] {
    app.areas.current().go_top();
    order_one(app);
  };
  run_menu_loop(app, menu);
}

}  // namespace kelv::app
