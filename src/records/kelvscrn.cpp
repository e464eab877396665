// KELVSCRN: the record screen, adding or editing.
#include <array>

#include "context/services.hpp"
#include "records/hot_key_binding.hpp"
#include "records/record_fields.hpp"
#include "records/records.hpp"
#include "runtime/keyboard/key_codes.hpp"

namespace kelv::records {

namespace {

constexpr int kF10 = rt::key::function_key(10);

struct EntryField {
  int row, label_col;
  const char* label;
  const char* name;
  const char* picture;
};

// Read in this order; each label ends at column 35, each input field starts at 36.
constexpr std::array<EntryField, 10> kEntry = {{
    {7, 19, "Agency/Usage  :  ", "agency_nam", "XXXXXXXXXXXXXXXXXXXXXXXXX"},
    {8, 26, "Group  :  ", "group", "XXXXXXXXXXXXXXXXXXXX"},
    {9, 27, "City  :  ", "city", "XXXXXXXXXXXXXXXXXXXX"},
    {10, 17, "County/Country  :  ", "county", "XXXXXXXXXXXXXXXXXXXX"},
    {11, 26, "State  :  ", "state", "XX"},
    {12, 23, "Position  :  ", "position", "###"},
    {13, 24, "Channel  :  ", "freq_num", "XXX"},
    {14, 23, "Callsign  :  ", "callsign", "XXXXXXXX"},
    {15, 22, "Frequency  :  ", "frequency", "@K##########"},
    {16, 26, "Tones  :  ", "tones", "XXXXXXXXXXXXX"},
}};

// The variables the fields edit, in the order of kEntry.
std::vector<std::string> entry_names() {
  std::vector<std::string> names;
  names.reserve(std::size(kEntry));
  for (const EntryField& f : kEntry) names.emplace_back(f.name);
  return names;
}

}  // namespace

// The input fields edit copies, not the record: AUTOSTOR fills memory variables, take() copies
// them into the texts, put() writes them back, and only F10, through CTRLW, stores them in the
// table. A plain Esc therefore leaves the record as it was.
void KELVSCRN(ctx::App& app) {
  ctx::Globals& g = app.g;
  if (g.adding && !room_to_add(app)) {
    ctx::DISKFULL(app);
    return;
  }
  app.modes.escape = true;
  // Adding passes false, which gives blanks; editing passes true and starts from the current
  // record. It must come before the first take(), which reads these variables.
  AUTOSTOR(app, rt::Value::logical(!g.adding));
  EntryCopies copies(app, entry_names());
  // Declared after copies, so the key is unbound before the copies its procedure refers to are
  // destroyed.
  const HotKeyBinding f10(app.keyboard, kF10, [&](const rt::HotKeyCall&) { copies.store(); });

  app.ui.WINDOW(5, 11, 18, 68, g.shadow, g.maincolor, "scrn_hold");
  app.ui.CENTER(18, " F10 To Save, ESC To Abort ");
  app.screen.show_cursor(true);
  for (const EntryField& f : kEntry) app.screen.say(f.row, f.label_col, f.label);
  for (;;) {
    // A read that ends on a key other than Esc comes round again; put() has kept the typed texts
    // in the variables, and take() brings them back.
    copies.take();
    for (std::size_t i = 0; i < kEntry.size(); ++i)
      app.reader.get(kEntry[i].row, 36, copies.text(i), kEntry[i].picture, kEntry[i].name);
    const int ended = app.reader.read("KELVSCRN");
    copies.put();
    // CTRLW stuffs an Esc after storing, so F10 and the user's own Esc leave by this same exit.
    if (ended == rt::key::kEsc) {
      if (g.saved) g.saved = false;
      break;
    }
  }
  app.ui.WINDKILL(5, 11, 18, 68, "scrn_hold");
  app.modes.escape = false;
  app.screen.show_cursor(false);
}

}  // namespace kelv::records
