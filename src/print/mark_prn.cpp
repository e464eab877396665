// MARK_PRN: how many records a query list will take.
#include "context/notices.hpp"
#include "print/every_group.hpp"
#include "print/print.hpp"

namespace kelv::print {

void MARK_PRN(ctx::App& app) {
  ctx::Globals& g = app.g;
  rt::WorkArea& area = app.areas.area('A');
  g.kount = 0;
  app.ui.CLS(4, 1, 20, 78, g.menucolor);
  ctx::notice(app, "Searching Through " + std::to_string(area.reccount()) + " Records", 9, "q_hold", g.maincolor);
  {
    // The inner block ends before the screen is cleared, so the filter is back by then.
    const EveryGroup every_group(app);
    if (area.locate(g.filt, &app.vars)) {
      // locate already stands on the first match, so it is counted before searching on.
      do ++g.kount;
      while (area.continue_locate());
    }
  }
  app.ui.CLS(4, 1, 20, 78, g.menucolor);
}

}  // namespace kelv::print
