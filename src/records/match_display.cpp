// The match display's loop: status marks, the action bar and the actions every kind of
// match shares.
#include "records/match_display.hpp"

#include "records/record_fields.hpp"
#include "records/records.hpp"
#include "runtime/keyboard/key_codes.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::records {

namespace {

constexpr int kMessageRow = 20;

void clear_message_line(ctx::App& app) { app.screen.clear(kMessageRow, 2, kMessageRow, 78); }

// Unset marks are written as blanks of the same width, to wipe a mark left by the record shown
// before.
void draw_marks(ctx::App& app) {
  const rt::WorkArea& area = app.areas.current();
  app.screen.say(4, 2, area.deleted() ? "DELETED" : "       ");
  app.screen.say(4, 71, rt::trim_view(field_bytes(area, "comments")).empty() ? "       " : "COMMENT");
  const int print = area.field_index("print");
  app.screen.say(5, 71, print >= 0 && area.logical(std::size_t(print)) ? "PRINT" : "     ");
}

// The order of the prompts fixes the numbers run_match_display switches on: Edit is 1, Quit is 7,
// and 0 means nothing was chosen.
int choose_action(ctx::App& app, std::string_view procedure, int& e_choice) {
  rt::Menu& bar = app.menu;
  bar.prompt(18, 6, "Edit");
  bar.prompt(18, 15, app.areas.current().deleted() ? "Recall" : "Delete");
  bar.prompt(18, 26, "Next");
  bar.prompt(18, 35, "Previous");
  bar.prompt(18, 48, "Comment");
  bar.prompt(18, 60, "List");
  bar.prompt(18, 69, "Quit");
  return bar.run(e_choice, procedure, "E_CHOICE");
}

// The yes/no question of Delete and Recall; the record changes on Y only.
void delete_or_recall(ctx::App& app, std::string_view procedure, std::string& ans) {
  rt::WorkArea& area = app.areas.current();
  refuse(app);
  const bool was_deleted = area.deleted();
  if (!was_deleted) {
    // An answer left as it is does not delete, whereas the recall below starts on Y.
    ans = "N";
    app.screen.say(kMessageRow, 28, "Are You Sure (Y/N) ?  ");
    app.reader.get(kMessageRow, 51, ans, "!", "ANS");
  } else {
    ans = "Y";
    app.screen.say(kMessageRow, 26, "Recall This Record (Y/N) ? ");
    app.reader.get(kMessageRow, 54, ans, "!", "ANS");
  }
  app.reader.read(procedure);
  clear_message_line(app);
  if (ans != "Y") return;
  if (!was_deleted) {
    area.delete_record();
    app.screen.say(4, 2, "DELETED");
  } else {
    area.recall();
    app.screen.say(4, 2, "       ");
  }
}

// The comment editor with help switched off around it.
void comment(ctx::App& app) {
  if (field_bytes(app.areas.current(), "version") != "3.50") {
    BADVERSION(app);
    return;
  }
  // Kept so that the same procedure can be bound again after the editor; when F1 had none, or help
  // was not found, it stays unbound.
  const rt::HotKey help = app.keyboard.binding(rt::key::kF1);
  app.keyboard.unbind(rt::key::kF1);
  MEMO_EDIT(app);
  if (app.g.help_found && help) app.keyboard.bind(rt::key::kF1, help);
}

}  // namespace

// The message stays on the line while the bar waits and goes when the next action is chosen.
void no_more_matches(ctx::App& app) {
  refuse(app);
  app.ui.CENTER(kMessageRow, "No Additional Matches Found");
}

void run_match_display(ctx::App& app, std::string_view procedure, int& e_choice, std::string& ans,
                       const MatchSteps& steps) {
  app.ui.CLS(4, 1, 20, 78, app.g.menucolor);
  DISP_FINDS(app);
  rt::WorkArea& area = app.areas.current();
  // A table at its end has no record to act on, so the bar is not offered.
  while (!area.eof()) {
    draw_marks(app);
    const int chosen = choose_action(app, procedure, e_choice);
    // Back to the bar before the message line is cleared, so a notice there survives.
    if (chosen == 0) continue;
    clear_message_line(app);
    switch (chosen) {
      case 1:
        if (steps.is_match()) {
          KELVSCRN(app);
          // The record screen may have changed the values shown; the marks are redrawn at the top
          // of the loop.
          DISP_FINDS(app);
        }
        break;
      case 2: delete_or_recall(app, procedure, ans); break;
      case 3: steps.next(); break;
      case 4: steps.previous(); break;
      case 5: comment(app); break;
      // No mark is drawn here: the next pass's draw_marks shows it.
      case 6: toggle_print_mark(area); break;
      case 7: return;
      default: break;
    }
  }
}

}  // namespace kelv::records
