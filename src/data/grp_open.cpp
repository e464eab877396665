// GRP_OPEN: the File menu's Open A Group dialogue.
#include "context/notices.hpp"
#include "data/data.hpp"
#include "data/frequency_indexes.hpp"
#include "data/group_filter.hpp"
#include "runtime/fs/dos_name.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::data {

namespace {

void repaint_work_area(ctx::App& app) {
  if (!app.menu_state.fill_scrn.empty()) app.screen.restore(3, 0, 21, 79, app.menu_state.fill_scrn);
}

}  // namespace

// Order 5 has the group first in its key, so the seek can go by group name; order 1 is back in
// control before the outcome is shown.
void GRP_OPEN(ctx::App& app) {
  const std::string new_grp = rt::alltrim(ctx::ask(app, "Enter Group Name : ", 20, 9, "grp_hold"));
  if (new_grp.empty()) return;
  ctx::notice(app, "Searching For Group", 9, "grp_srch");

  rt::WorkArea& area = app.areas.select('A');
  set_order(app, 5);
  // The seek honours the filter, so one left on the old group would hide the new one.
  if (app.g.filtered) clear_group_filter(app);
  const bool found = seek(app, new_grp);
  std::string group;
  // The seek matches beginnings: typing "FIRE" may stop at "FIRE DEPT", and the notice shows this
  // stored name.
  if (found) group = area.text(std::size_t(area.field_index("GROUP")));
  set_order(app, 1);
  repaint_work_area(app);

  if (found) {
    const std::string track = ctx::ask(app, "Track Group On View All Screen, Even If Slower? (Y/N)", 1, 9, "grp_hold");
    app.g.group_open = new_grp;
    app.g.filtered = track == "Y";
    if (app.g.filtered) set_group_filter(app);
    else clear_group_filter(app);
    ctx::timed_notice(app, "Opening Group " + rt::dos_upper(rt::alltrim(group)), 9, "grp_hold", 3);
  } else {
    ctx::timed_notice(app, "Group " + rt::dos_upper(new_grp) + " Not Found", 9, "grp_hold", 3);
    // group_open still holds the earlier group, so its filter comes back unchanged.
    if (app.g.filtered) set_group_filter(app);
  }
  area.go_top();
}

}  // namespace kelv::data
