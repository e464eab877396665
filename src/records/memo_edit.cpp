// MEMO_EDIT, WP_UDF and SAVEMEMO: the comment editor over the current record's comment
// file in the data directory.
#include "context/services.hpp"
#include "data/data.hpp"
#include "records/hot_key_binding.hpp"
#include "records/record_fields.hpp"
#include "records/records.hpp"
#include "runtime/input/memo_editor.hpp"
#include "runtime/keyboard/key_codes.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::records {

namespace {

constexpr int kF10 = rt::key::function_key(10);
constexpr std::size_t kMostRead = 65500;
constexpr char kEndOfFile = '\x1A';

// The comment as read: at most kMostRead bytes, without a final end-of-file byte.
std::string read_comment(ctx::App& app, const std::string& infile) {
  std::string text = app.files.memoread(infile);
  if (text.size() > kMostRead) text.resize(kMostRead);
  if (!text.empty() && text.back() == kEndOfFile) text.pop_back();
  return text;
}

// Nothing but blanks, tabs, carriage returns and line feeds.
bool empty_text(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

void set_comments(rt::WorkArea& area, const std::string& name) {
  area.replace(std::size_t(area.field_index("comments")), name);
}

}  // namespace

int WP_UDF(ctx::App& app, int mode) {
  if (mode == 3) app.modes.insert = false;
  return 0;
}

void SAVEMEMO(ctx::App& app) { app.keyboard.stuff({rt::key::kCtrlW}); }

void MEMO_EDIT(ctx::App& app) {
  ctx::Globals& g = app.g;
  const HotKeyBinding f10(app.keyboard, kF10, [&app](const rt::HotKeyCall&) { SAVEMEMO(app); });
  rt::WorkArea& area = app.areas.current();

  const std::string titlehold = app.screen.save(1, 1, 1, 78);
  app.ui.CLS(1, 1, 1, 78, g.maincolor);
  g.title = "Comments on " + rt::alltrim(field_bytes(area, "agency_nam"));
  app.ui.CENTER(1, g.title);
  const bool cursoff = !app.screen.cursor_visible();
  if (cursoff) app.screen.show_cursor(true);
  const std::string holdscrn = app.screen.save(4, 1, 20, 78);
  app.ui.CLS(4, 1, 20, 78, g.menucolor);

  std::string memo;
  const std::string name = rt::rtrim(field_bytes(area, "comments"));
  std::string infile = g.drive + g.path + name;
  if (!name.empty() && app.files.file_exists(infile)) {
    memo = read_comment(app, infile);
  } else {
    const std::string fresh = data::GETNAME(app);
    set_comments(area, fresh);
    infile = g.drive + g.path + fresh;
  }

  const std::string oldmemo = memo;
  rt::MemoEdit edit{memo, 5, 5, 19, 74, true, [&app](int mode) { return WP_UDF(app, mode); }, "MEMO_EDIT"};
  memo = rt::alltrim(rt::memoedit(app.screen, app.keyboard, app.modes, edit));
  const bool empty = empty_text(memo);
  if (app.keyboard.last_key() != rt::key::kEsc && memo != oldmemo && !empty) {
    // A new file renamed over the old one: when it cannot be written whole, the old
    // comment stays as it was.
    if (!app.files.memowrit(infile, memo + kEndOfFile)) {
      ctx::DISKFULL(app);
      if (!app.files.file_exists(infile)) set_comments(area, std::string(12, ' '));
    }
  }
  if (empty) {
    app.files.erase(infile);
    set_comments(area, std::string(12, ' '));
  }

  app.screen.restore(1, 1, 1, 78, titlehold);
  app.screen.set_color(g.menucolor);
  app.screen.restore(4, 1, 20, 78, holdscrn);
  if (cursoff) app.screen.show_cursor(false);
}

}  // namespace kelv::records
