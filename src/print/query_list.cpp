// The print query's finished filter: its matches counted, then listed.
#include "context/notices.hpp"
#include "print/print.hpp"

namespace kelv::print {

bool list_query_matches(ctx::App& app) {
  ctx::Globals& g = app.g;
  MARK_PRN(app);
  if (g.kount > 0) {
    app.screen.restore(3, 0, 21, 79, app.menu_state.fill_scrn);
    PRNREPORT(app, "Listing By Query");
  } else {
    app.sound.tone(200, 3);
    app.ui.CLS(4, 1, 20, 78, g.menucolor);
    ctx::timed_notice(app, "No Matches Found", 9, "q_hold", 3, g.maincolor);
  }
  return false;
}

}  // namespace kelv::print
