// VIEWER: the query's search for its first match.
#include "context/notices.hpp"
#include "query/query.hpp"
#include "records/record_fields.hpp"

namespace kelv::query {

namespace {

// The query builder's working variables, emptied when its search ends.
constexpr const char* kQueryTexts[] = {"ADDTOEXP", "OCHOICE", "FCHOICE", "COMP",   "ADDOPER", "ADDOP",
                                       "OP",       "EXP",     "FIELDN",  "FIELD"};

// Assigns the variable when something holds the name (the query builder's private
// variables while it runs); otherwise there is nothing to reset.
void reset(ctx::App& app, const char* name, const rt::Value& value) {
  if (app.vars.type(name) != rt::ValueType::Undefined) app.vars.assign(name, value);
}

void clear_work_area(ctx::App& app) { app.ui.CLS(4, 1, 20, 78, app.g.menucolor); }

}  // namespace

void VIEWER(ctx::App& app) {
  ctx::Globals& g = app.g;
  rt::WorkArea& area = app.areas.current();
  clear_work_area(app);
  ctx::notice(app, "Searching Through " + std::to_string(area.reccount()) + " Records", 9, "q_hold", g.maincolor);
  if (area.locate(g.filt, &app.vars)) {
    EDIT_QUERY(app);
  } else {
    records::refuse(app);
    clear_work_area(app);
    ctx::timed_notice(app, "No Matches Found", 9, "q_hold", 3, g.maincolor);
  }
  clear_work_area(app);
  for (const char* name : kQueryTexts) reset(app, name, rt::Value::text(""));
  g.filt.clear();
  reset(app, "PASS", rt::Value::number(0));
  reset(app, "ROW", rt::Value::number(16));
  app.keyboard.stuff(std::vector<int>{0});
}

}  // namespace kelv::query
