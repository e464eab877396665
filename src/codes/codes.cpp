// CODES: the Code menu over the code table.
#include "codes/codes.hpp"

#include "context/attempt.hpp"
#include "context/menu_loop.hpp"
#include "context/services.hpp"
#include "data/data.hpp"
#include "records/records.hpp"

namespace kelv::codes {

namespace {

constexpr const char* kCodeTable = "KELV35.001";
constexpr const char* kCodeIndex = "KELV35.002";

void repaint_work_area(ctx::App& app) { app.screen.restore(3, 0, 21, 79, app.menu_state.fill_scrn); }

// The code table in work area A, on its first record in the order of its one index. An
// index that is stale or damaged is rebuilt, as the frequency table's are; one that is
// missing is an open error, as the table open with it would meet. False when another
// program holds the code table.
bool open_code_table(ctx::App& app) {
  const bool index_there = ctx::attempt(app, [&] {
    if (!app.files.file_exists(kCodeIndex))
      rt::raise({.kind = rt::ErrorKind::Open, .description = "file not found", .operation = "USE",
                 .values = {kCodeIndex}, .dos_error = 2});
  });
  rt::WorkArea& area = app.areas.select('A');
  if (!index_there) {
    area.close();
    return true;
  }
  area.open(app.fs, app.files.host_path(kCodeTable));
  if (!area.is_open()) return false;
  // Read whole, so that damage anywhere in it counts.
  area.set_indexes(app.fs, {{app.files.host_path(kCodeIndex), "code_num"}}, true);
  area.go_top();
  return true;
}

}  // namespace

void CODES(ctx::App& app) {
  {
    // The browse's print mark reads this: the code table has no field for it.
    bool print = false;
    const ctx::PrivateFrame privates(app.vars, {{"PRINT", &print}});
    if (!open_code_table(app)) {
      data::in_use_notice(app, kCodeTable);
      data::reopen_frequency_table(app);
      return;
    }
    app.menu_state.screen = "codescrn";
    app.menu_state.code_screen = CODESCRN;

    ctx::MenuLoop menu;
    menu.helpword = "CODES";
    menu.title = "C O D E   M E N U";
    menu.rows = {"   Find A Code         ", "   View All Codes      ", "   QUIT To Main Menu   "};
    menu.dispatch = [&app](int choice) {
      repaint_work_area(app);
      if (choice == 1) records::SEARCH(app, "code_num");
      if (choice == 2) records::BROWSE(app, "db_udf");
      return ctx::MenuNext::Again;
    };
    menu.after_choice = [&app] {
      app.areas.current().go_top();
      ctx::MAIN_UPDAT(app);
    };
    ctx::MAIN_UPDAT(app);
    ctx::run_menu_loop(app, menu);
  }
  data::reopen_frequency_table(app);
}

}  // namespace kelv::codes
