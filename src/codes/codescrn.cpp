// CODESCRN: the entry window of a code, adding or editing.
#include <array>

#include "codes/codes.hpp"
#include "context/services.hpp"
#include "records/records.hpp"
#include "runtime/keyboard/key_codes.hpp"

namespace kelv::codes {

namespace {

// Named once because the key is bound on entry and has to be unbound on leaving.
constexpr int kF10 = rt::key::function_key(10);

struct EntryField {
  int col;
  const char* name;
  const char* picture;
};

// Both on row 12, read in this order, forced to upper case.
const std::array<EntryField, 2> kEntry = {{
    {8, "code_num", "!!!!!!!!!!"},
    {22, "usage", "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"},
}};

}  // namespace

void CODESCRN(ctx::App& app) {
  ctx::Globals& g = app.g;
  // Only adding checks for space; with under 100 bytes free it gives notice and leaves before any
  // state is changed.
  if (g.adding && app.files.disk_space(0) < 100) {
    ctx::DISKFULL(app);
    return;
  }
  app.modes.escape = true;
  // The flag is true when editing and false when adding.
  records::AUTOSTOR(app, rt::Value::logical(!g.adding));
  records::EntryCopies copies(app, {kEntry[0].name, kEntry[1].name});
  // The handler refers to the local copies, so the key must be unbound before this function
  // returns.
  app.keyboard.bind(kF10, [&](const rt::HotKeyCall&) { copies.store(); });

  app.ui.WINDOW(9, 5, 14, 74, g.shadow, g.maincolor, "code_hold");
  app.ui.CENTER(14, " F10 To Save, ESC To Abort ");
  app.screen.show_cursor(true);
  app.screen.say(10, 8, "CODE No.");
  app.screen.say(10, 42, "USAGE");
  // Esc is the only way out; after any other ending the copies are taken afresh and both fields
  // are offered again.
  for (;;) {
    copies.take();
    // Texts are matched to fields by position, so the names given to the copies must keep the
    // order of kEntry.
    for (std::size_t i = 0; i < kEntry.size(); ++i)
      app.reader.get(12, kEntry[i].col, copies.text(i), kEntry[i].picture, kEntry[i].name);
    const int ended = app.reader.read("CODESCRN");
    copies.put();
    if (ended == rt::key::kEsc) break;
  }
  app.ui.WINDKILL(9, 5, 14, 74, "code_hold");
  app.modes.escape = false;
  app.screen.show_cursor(false);
  app.keyboard.unbind(kF10);
  // Drops keys still waiting, so they do not act on the caller's menu.
  app.keyboard.clear();
}

}  // namespace kelv::codes
