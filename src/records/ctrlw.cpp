// CTRLW: F10 on a record screen stores the copies and closes the screen.
#include "context/notices.hpp"
#include "records/record_fields.hpp"
#include "records/records.hpp"
#include "runtime/keyboard/key_codes.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::records {

namespace {

// EMPTY() of the memory variable `name`: blanks, or not a text at all.
bool copy_empty(ctx::App& app, const char* name) {
  if (app.vars.type(name) != rt::ValueType::Character) return true;
  return rt::trim_view(app.vars.get(name).as_text()).empty();
}

// The record a new frequency record goes into: the placeholder an empty table holds,
// else a new one.
void stand_on_new_record(rt::WorkArea& area) {
  if (area.reccount() == 1) {
    area.go_to(1);
    if (rt::trim_view(field_bytes(area, "agency_nam")).empty()) return;
  }
  area.append_blank();
}

}  // namespace

void CTRLW(ctx::App& app) {
  ctx::Globals& g = app.g;
  app.screen.show_cursor(false);
  const std::string whole = app.screen.save_all();
  app.sound.tone(1000, 2);
  ctx::notice(app, "Saving...", 9, "srchhold");
  rt::WorkArea& area = app.areas.current();
  if (!g.adding) {
    AUTOREP(app);
  } else if (app.menu_state.screen != "codescrn") {
    if (!copy_empty(app, "agency_nam") && !copy_empty(app, "frequency")) {
      stand_on_new_record(area);
      AUTOREP(app);
      area.replace(std::size_t(area.field_index("version")), "3.50");
    }
  } else if (!copy_empty(app, "code_num") && !copy_empty(app, "usage")) {
    area.append_blank();
    AUTOREP(app);
  }
  app.screen.show_cursor(true);
  g.saved = true;
  app.screen.restore_all(whole);
  app.keyboard.stuff({rt::key::kEsc});
}

}  // namespace kelv::records
