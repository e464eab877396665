// BROWSE and DB_UDF: the grid over the current table and what its keys do.
#include "context/services.hpp"
#include "records/record_fields.hpp"
#include "records/records.hpp"
#include "runtime/input/table_browser.hpp"
#include "runtime/keyboard/key_codes.hpp"

namespace kelv::records {

namespace {

constexpr int kHeadRow = 1;

bool code_table(const ctx::App& app) { return app.menu_state.screen == "codescrn"; }

// ARRY1 and ARRY3 for the table SCREEN names.
void fill_columns(const ctx::App& app, rt::DbEdit& edit) {
  if (code_table(app)) {
    edit.columns = {"code_num", "usage", ""};
    edit.headings = {"Code No.", "Usage", ""};
    return;
  }
  edit.columns = {"freq_num", "agency_nam", "frequency", "position", "city", "county",
                  "state", "group", "callsign", "tones", "comments"};
  edit.headings = {"Freq. #", "Agency Name", "Frequency", "Position", "City", "County",
                   "State", "Group", "Callsign", "Tones", "Comments"};
}

// The print mark: the field of the frequency table, the memory variable PRINT (false
// while the code menu runs) for the code table.
bool print_mark(ctx::App& app) {
  const rt::WorkArea& area = app.areas.current();
  const int print = area.field_index("print");
  if (print >= 0) return !area.eof() && area.logical(std::size_t(print));
  return app.vars.type("PRINT") == rt::ValueType::Logical && app.vars.get("PRINT").as_logical();
}

void write_deleted_mark(ctx::App& app, bool deleted) {
  app.ui.MESSAGE(kHeadRow, 2, app.g.maincolor, deleted ? "DELETED" : "       ");
}

void write_print_mark(ctx::App& app, bool marked) {
  app.ui.MESSAGE(kHeadRow, 73, app.g.maincolor, marked ? "PRINT" : "     ");
}

// The record screen named by SCREEN, called by name.
void record_screen(ctx::App& app) {
  if (app.menu_state.screen == "kelvscrn") KELVSCRN(app);
  else if (app.menu_state.code_screen) app.menu_state.code_screen(app);
}

void add_record(ctx::App& app) {
  if (!room_to_add(app, 1000)) {
    ctx::DISKFULL(app);
    return;
  }
  app.g.adding = true;
  record_screen(app);
  app.g.adding = false;
  ctx::MAIN_UPDAT(app);
}

int on_key(ctx::App& app) {
  rt::WorkArea& area = app.areas.current();
  switch (app.keyboard.last_key()) {
    case rt::key::kAltP:
      if (!code_table(app)) {
        toggle_print_mark(area);
        write_print_mark(app, print_mark(app));
      }
      return 1;
    case rt::key::kDel:
      if (area.deleted()) area.recall();
      else area.delete_record();
      write_deleted_mark(app, area.deleted());
      return 1;
    case rt::key::kIns: add_record(app); return 1;
    case rt::key::kEnter:
      record_screen(app);
      return 1;
    case rt::key::kEsc: return 0;
    default: return 1;
  }
}

}  // namespace

int DB_UDF(ctx::App& app, int dbmode, int fld) {
  write_deleted_mark(app, app.areas.current().deleted());
  write_print_mark(app, print_mark(app));
  switch (dbmode) {
    case rt::browse::kIdle: return 1;
    case rt::browse::kHitTop:
    case rt::browse::kHitBottom: refuse(app); return 1;
    case rt::browse::kEmpty: refuse(app); return 0;
    case rt::browse::kException: return on_key(app);
    default: return 1;
  }
}

void BROWSE(ctx::App& app, const std::string& udf) {
  ctx::Globals& g = app.g;
  g.helpword = "VIEW";
  rt::DbEdit edit;
  edit.top = 4, edit.left = 1, edit.bottom = 20, edit.right = 78;
  fill_columns(app, edit);
  app.screen.restore(3, 0, 21, 79, app.menu_state.fill_scrn);
  rt::WorkArea& area = app.areas.current();
  if (area.eof()) {
    refuse(app);
    return;
  }
  app.screen.set_color(g.menucolor);
  // The user function is named by the caller; "db_udf" is the only one there is.
  if (udf == "db_udf") edit.user_function = [&app](int mode, int fld) { return DB_UDF(app, mode, fld); };
  rt::dbedit(app.screen, app.keyboard, area, &app.vars, edit);
}

}  // namespace kelv::records
