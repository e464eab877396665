// HELP: the help text for where the user is.
#include "help/help.hpp"

#include "help/help_topic.hpp"
#include "runtime/input/memo_editor.hpp"
#include "runtime/keyboard/key_codes.hpp"
#include "video/video.hpp"

namespace kelv::help {

namespace {

using rt::key::kEsc;
using rt::key::kF1;

// The text in a viewer over the work area, which gets back its cells, the colour, the
// cursor and its place afterwards. The user reads, scrolls and leaves with Esc.
void show_text(ctx::App& app, const std::string& text) {
  rt::Screen& screen = app.screen;
  const int row = screen.cursor_row(), col = screen.cursor_col();
  screen.refresh();  // the adapter's cursor is the one the screen last showed
  const video::Result shown = video::CURSOR(app.video, {});
  const bool visible = std::holds_alternative<bool>(shown) && std::get<bool>(shown);
  if (visible) screen.show_cursor(false);
  const std::string under = screen.save(4, 1, 20, 78);
  const std::string kept = app.ui.CLS(4, 1, 20, 78, app.g.menucolor);
  rt::MemoEdit viewer;
  viewer.text = text;
  viewer.top = 5, viewer.left = 5, viewer.bottom = 19, viewer.right = 74;
  viewer.editing = false;
  rt::memoedit(screen, app.keyboard, app.modes, viewer);
  screen.set_color(kept);
  screen.restore(4, 1, 20, 78, under);
  if (visible) screen.show_cursor(true);
  screen.set_cursor(row, col);
}

// The help table's text for `topic`, searched from its first record in work area B for
// the first key that begins with it; the table is left on its first record.
void show_topic(ctx::App& app, std::string topic) {
  std::string lookup = std::move(topic);
  const ctx::PrivateFrame privates(app.vars, {{"LOOKUP", &lookup}});
  rt::WorkArea& table = app.areas.select('B');
  if (table.locate("help_type=lookup", &app.vars)) {
    const int memo = table.field_index("help_memo");
    if (memo >= 0) show_text(app, table.text(std::size_t(memo)));
  }
  table.go_top();
}

}  // namespace

void bind_help_key(ctx::App& app) {
  app.keyboard.bind(kF1, [&app](const rt::HotKeyCall& call) { HELP(app, call.procedure, call.line, call.variable); });
}

void HELP(ctx::App& app, const std::string& proc, int, const std::string&) {
  rt::Keyboard& keyboard = app.keyboard;
  keyboard.unbind(kF1);
  const int ret_val = app.ui.ret_val().value_or(int(app.ui.value()));
  if (!app.g.help_found || is(proc, "HELP")) {
    bind_help_key(app);
    keyboard.stuff({rt::key::kNone});
    return;
  }
  const char area = app.areas.selected();
  // Esc leaves the text; whatever it did where F1 was pressed it does again afterwards.
  const rt::HotKey esc_before = keyboard.binding(kEsc);
  keyboard.unbind(kEsc);

  show_topic(app, help_topic(proc, app.g.helpword, ret_val));

  app.areas.select(area);
  bind_help_key(app);
  keyboard.bind(kEsc, esc_before);
  keyboard.stuff({rt::key::kNone});
}

}  // namespace kelv::help
