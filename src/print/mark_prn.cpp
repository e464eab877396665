// MARK_PRN: how many records a query list will take.
#include "print/print.hpp"

namespace kelv::print {

void MARK_PRN(ctx::App& app) {
  ctx::Globals& g = app.g;
  rt::WorkArea& area = app.areas.area('A');
  g.kount = 0;
  app.ui.CLS(4, 1, 20, 78, g.menucolor);
  app.ui.POPONE("Searching Through " + std::to_string(area.reccount()) + " Records", std::string(), 9, g.shadow,
                g.maincolor, "q_hold", std::string(), std::string());
  app.screen.refresh();
  if (area.locate(g.filt, &app.vars)) {
    do ++g.kount;
    while (area.continue_locate());
  }
  area.go_top();
  app.ui.CLS(4, 1, 20, 78, g.menucolor);
}

}  // namespace kelv::print
