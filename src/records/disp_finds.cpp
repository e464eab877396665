// DISP_FINDS and BADVERSION: the record of the match display and the comment refusal.
#include "records/record_fields.hpp"
#include "records/records.hpp"

namespace kelv::records {

namespace {

struct ShownField {
  int row, col;
  const char* label;
  const char* field;
};

// Each label ends at column 35; each value starts at column 36 at its field's width.
constexpr ShownField kShown[] = {
    {6, 19, "Agency/Usage  :  ", "agency_nam"}, {7, 26, "Group  :  ", "group"},
    {8, 27, "City  :  ", "city"},               {9, 17, "County/Country  :  ", "county"},
    {10, 26, "State  :  ", "state"},            {11, 23, "Position  :  ", "position"},
    {12, 24, "Channel  :  ", "freq_num"},       {13, 23, "Callsign  :  ", "callsign"},
    {14, 22, "Frequency  :  ", "frequency"},    {15, 26, "Tones  :  ", "tones"},
};

}  // namespace

void DISP_FINDS(ctx::App& app) {
  const rt::WorkArea& area = app.areas.current();
  for (const ShownField& f : kShown) {
    app.screen.say(f.row, f.col, f.label);
    app.screen.say(f.row, 36, field_bytes(area, f.field));
  }
}

void BADVERSION(ctx::App& app) {
  const std::string whole = app.screen.save_all();
  refuse(app);
  const ctx::Globals& g = app.g;
  app.ui.POPONE({.text = "Only v3.5x Comments May Be Read",
                 .shadow = g.shadow,
                 .color = g.maincolor,
                 .hold = "srchhold",
                 .then = ui::PopOneThen::WaitForKey,
                 .seconds = 3});
  app.screen.set_color(g.menucolor);
  app.screen.restore_all(whole);
}

}  // namespace kelv::records
