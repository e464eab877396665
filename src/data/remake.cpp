// REMAKE and CTRLW2: the Reorganize Sequential dialogue.
#include <algorithm>

#include "context/notices.hpp"
#include "data/conversion_steps.hpp"
#include "data/table_name.hpp"
#include "runtime/keyboard/key_codes.hpp"

namespace kelv::data {

namespace {

// kLabels, kNames and the positions array run in parallel: index i gives the prompt, the name of
// the read and the value on row 7 + i. An entry moved in one must move in the others.
constexpr const char* kLabels[] = {
    "Enter The Position Of The Agency    : ", "Enter The Position Of The Frequency : ",
    "Enter The Position Of The Callsign  : ", "Enter The Position Of The City      : ",
    "Enter The Position Of The County    : ", "Enter The Position Of The State     : ",
    "Enter The Position Of The Group     : ", "Enter The Position Of The Comments  : ",
    "How Many Fields Do You Have         : "};
constexpr const char* kNames[] = {"AGENCY_NAM", "FREQUENCY", "CALLSIGN", "CITY",      "COUNTY",
                                  "STATE",      "GROUP",     "COMMENTS", "NUM_FIELDS"};

void draw_dialogue(ctx::App& app) {
  const ctx::Globals& g = app.g;
  app.screen.set_color("W+/N");
  app.ui.CENTER(21, "Press F10 To Save, ESC To Abort");
  // The shadow lies one row down and one column right of the box, so it is drawn first and the box
  // then covers all but its edge.
  if (!g.shadow.empty()) app.ui.CLS(7, 19, 17, 63, g.shadow);
  app.ui.CLS(6, 18, 16, 61, g.menucolor);
  app.screen.box(6, 18, 16, 61, rt::BoxStyle::Double);
  for (int i = 0; i < 9; ++i) app.screen.say(7 + i, 20, kLabels[i]);
}

// F10 bound to CTRLW2, Esc ending the read and the cursor on while the dialogue reads;
// all undone however it ends. Esc is switched on here because a record screen leaves it
// off, and Esc is the only way out of the dialogue that writes nothing.
class DialogueKeys {
 public:
  explicit DialogueKeys(ctx::App& app) : app_(app), escape_before_(app.modes.escape) {
    app_.keyboard.bind(rt::key::function_key(10), [&app](const rt::HotKeyCall&) { CTRLW2(app); });
    app_.modes.escape = true;
    app_.screen.show_cursor(true);
  }
  ~DialogueKeys() {
    app_.keyboard.unbind(rt::key::function_key(10));
    app_.modes.escape = escape_before_;
    app_.screen.show_cursor(false);
  }
  DialogueKeys(const DialogueKeys&) = delete;
  DialogueKeys& operator=(const DialogueKeys&) = delete;

 private:
  ctx::App& app_;
  const bool escape_before_;
};

}  // namespace

// F10 has no save code of its own: it puts Ctrl-W in the keyboard buffer, the key on which REMAKE
// saves.
std::string CTRLW2(ctx::App& app) {
  app.keyboard.stuff(std::vector<int>{rt::key::kCtrlW});
  return "";
}

void REMAKE(ctx::App& app, ConversionFiles& files) {
  SourcePositions positions{};
  const auto working_files = [](ctx::App& a, const std::string&) { return working_file_in_use(a, true); };
  if (!ask_conversion_files(app, files, {8, ".TXT"}, {8, ".TXT", working_files})) return;

  const DialogueKeys keys(app);
  draw_dialogue(app);
  for (;;) {
    for (int i = 0; i < 9; ++i) app.reader.get(7 + i, 58, positions[std::size_t(i)], "99", kNames[i]);
    const int key = app.reader.read("REMAKE");
    if (key == rt::key::kEsc) break;
    if (key == rt::key::kCtrlW) {
      if (std::ranges::none_of(positions, [](double n) { return n == 0; })) {
        MAKE_SEQ(app, files, positions);
        break;
      }
      app.sound.tone(200, 3);
    }
  }
}

}  // namespace kelv::data
