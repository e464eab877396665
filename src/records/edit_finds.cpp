// EDIT_FINDS: the match display of a keyed search.
#include "records/match_display.hpp"
#include "records/record_fields.hpp"
#include "records/records.hpp"

namespace kelv::records {

namespace {

// A step that finds no match goes back to the record shown, where the skip back would
// land, without walking again past the records a filter passes over.
void next_match(ctx::App& app, const std::string& field1, const std::string& field_1) {
  rt::WorkArea& area = app.areas.current();
  const rt::RecNo shown = area.recno();
  area.skip(1);
  if (is_match(app, field1, field_1)) {
    DISP_FINDS(app);
    return;
  }
  no_more_matches(app);
  area.go_to(shown);
}

void previous_match(ctx::App& app, const std::string& field1, const std::string& field_1) {
  rt::WorkArea& area = app.areas.current();
  const rt::RecNo shown = area.recno();
  area.skip(-1);
  if (area.bof()) {
    no_more_matches(app);
  } else if (is_match(app, field1, field_1)) {
    DISP_FINDS(app);
  } else {
    no_more_matches(app);
    area.go_to(shown);
  }
}

}  // namespace

void EDIT_FINDS(ctx::App& app, std::string& field1, std::string& field_1) {
  int e_choice = 0;  // not chosen yet: the bar starts on Edit
  std::string ans;
  const ctx::PrivateFrame privates(
      app.vars, {{"FIELD1", &field1}, {"FIELD_1", &field_1}, {"E_CHOICE", &e_choice}, {"ANS", &ans}});
  app.g.helpword = "KELV";
  run_match_display(app, "EDIT_FINDS", e_choice, ans,
                    {.is_match = [&] { return is_match(app, field1, field_1); },
                     .next = [&] { next_match(app, field1, field_1); },
                     .previous = [&] { previous_match(app, field1, field_1); }});
}

}  // namespace kelv::records
