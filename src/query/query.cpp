// QUERY: the query builder.
#include "query/query.hpp"

#include "context/notices.hpp"
#include "data/data.hpp"
#include "data/frequency_indexes.hpp"
#include "query/condition_text.hpp"
#include "query/query_choices.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::query {

namespace {

constexpr const char* kUnquotable = "A Value Cannot Hold Both ' And \"";

// The condition under construction and the filter display's place, bound by name for
// VIEWER, which resets them when its search ends.
struct Condition {
  std::string field, fieldn, comp, op, addop, addoper;
  // Conditions completed so far in this query, 0 to 2; at 2 the one being entered is the last.
  int pass = 0;
  // Display row of the current condition: 16, 17, then 18. Its value is asked for two rows lower,
  // so the third uses row 20, the last row of the cleared area.
  int row = 16;
};

// Each turn of run gathers one condition in c_ and appends its text to FILT; FILT, pass and row
// carry the query from turn to turn. Call prepare, run and leave in that order: run can return
// with a filter still set, and leave clears it.
class Builder {
 public:
  Builder(ctx::App& app, Condition& c, const FinishedFilter& finished)
      : app_(app), g_(app.g), c_(c), finished_(finished) {}

  void prepare(const std::string& title) {
    start_afresh();
    app_.ui.CLS(1, 1, 1, 78, g_.maincolor);
    app_.ui.CENTER(1, title);
    app_.ui.CLS(4, 1, 20, 78, g_.menucolor);
    app_.screen.set_color("W+/N");
    app_.ui.CENTER(21, " F1 For Help, ESC To Exit ");
    app_.screen.set_color(g_.menucolor);
  }

  // Builds conditions until Esc, or until a filter ran from the print menu.
  void run() {
    for (;;) {
      // Set again on each turn, because EDIT_QUERY, reached through VIEWER, changes it to KELV.
      g_.helpword = "QUERY";
      app_.screen.say(16, 4, "Current Filter -> ");
      const FieldChoice* field = choose_field();
      if (!field) return;
      in_menucolor(c_.fieldn);
      const OperatorChoice* op = choose_operator();
      if (!op) return;
      in_menucolor(c_.fieldn + c_.op);
      read_value(*field);
      // Tested before anything reaches FILT. The whole query is dropped, conditions already joined
      // included, and building restarts at row 16.
      if (refused_value(c_.comp)) {
        app_.sound.tone(200, 3);
        ctx::timed_notice(app_, kUnquotable, 9, "q_hold", 3, g_.maincolor);
        app_.ui.CLS(4, 1, 20, 78, g_.menucolor);
        start_afresh();
        continue;
      }
      app_.ui.CLS(c_.row + 2, 3, c_.row + 2, 77);
      // A value for EQUAL TO still has its padding here, hence the trimmed view. Leaving the value
      // blank abandons the whole query, not just this condition.
      if (rt::trim_view(c_.comp).empty()) {
        data::set_order(app_, 1);
        app_.ui.CLS(4, 1, 15, 78, g_.menucolor);
        app_.ui.CLS(16, 1, 20, 78, g_.menucolor);
        start_afresh();
        continue;
      }
      in_menucolor(c_.fieldn + c_.op + c_.comp);
      if (c_.pass == 0 || c_.pass == 1) data::SETORDER1(app_, c_.pass, c_.field, notes_);
      // The third condition ends the query without a connector being asked for. After VIEWER the
      // loop can simply continue, as VIEWER has emptied FILT and put PASS back to 0 and ROW to 16.
      if (c_.pass == 2) {
        app_.sound.tone(1000, 3);
        g_.filt += condition_text(c_.field, c_.op, c_.comp);
        if (!run_filter()) return;
        continue;
      }
      ++c_.pass;
      const int connector = choose_connector();
      app_.ui.CLS(4, 1, 14, 78, g_.menucolor);
      // Esc leaves before this condition is added, and leave then empties FILT, so conditions
      // joined earlier go too.
      if (connector == 0) return;
      if (connector == kDone) {
        g_.filt += condition_text(c_.field, c_.op, c_.comp);
        if (!run_filter()) return;
        continue;
      }
      const ConnectorChoice& joined = kConnectors[connector - 1];
      c_.addop = joined.addop;
      c_.addoper = joined.addoper;
      // The connector goes in together with its condition, leaving FILT ready for the next one:
      // state, EQUAL TO, TX and AND append state == 'TX'.AND. to it.
      g_.filt += condition_text(c_.field, c_.op, c_.comp, c_.addoper);
      in_menucolor(c_.fieldn + c_.op + c_.comp + c_.addop);
      // Empties the texts only; FILT, pass and row must survive for the next condition.
      clear_condition();
      ++c_.row;
    }
  }

  void leave() {
    g_.filt.clear();
    data::set_order(app_, 1);
    app_.ui.CLS(1, 1, 1, 78, g_.maincolor);
    app_.screen.set_color(g_.menucolor);
  }

 private:
  void clear_condition() { c_.field = c_.fieldn = c_.comp = c_.op = c_.addop = c_.addoper = ""; }
  void start_afresh() {
    clear_condition();
    g_.filt.clear();
    c_.row = 16;
    c_.pass = 0;
  }

  void in_menucolor(const std::string& text) {
    app_.screen.set_color(g_.menucolor);
    app_.screen.say(c_.row, 23, text);
  }

  // A pick list in its window: the prompts one per row from the row under the frame,
  // the bar on the first; the chosen row, 0 on Esc.
  struct ListWindow {
    int top, left, bottom, right;
    const char* hold;
    const char* heading;  // on the top frame from heading_col, "" for none
    int heading_col;
    int prompt_col;
    const char* variable;
  };
  template <class Choice, std::size_t N>
  int pick(const ListWindow& w, const Choice (&choices)[N]) {
    app_.ui.WINDOW(w.top, w.left, w.bottom, w.right, g_.shadow, g_.popcolor, w.hold);
    if (*w.heading) app_.screen.say(w.top, w.heading_col, w.heading);
    // The eight fields in a window whose top is row 4 take rows 5 to 12, just above the frame at
    // 13, so a longer list needs a taller window.
    for (std::size_t i = 0; i < N; ++i) app_.menu.prompt(w.top + 1 + int(i), w.prompt_col, choices[i].prompt);
    int choice = 1;
    return app_.menu.run(choice, "QUERY", w.variable);
  }

  const FieldChoice* choose_field() {
    const int chosen = pick({4, 4, 13, 21, "qhold1", "< Field List >", 6, 5, "FCHOICE"}, kFields);
    if (chosen == 0) return nullptr;
    const FieldChoice& f = kFields[chosen - 1];
    c_.field = f.field;
    c_.fieldn = f.fieldn;
    c_.comp = std::string(std::size_t(f.width), ' ');
    return &f;
  }

  const OperatorChoice* choose_operator() {
    const int chosen = pick({4, 26, 12, 58, "qhold2", "< Operators >", 35, 27, "OCHOICE"}, kOperators);
    if (chosen == 0) return nullptr;
    c_.op = kOperators[chosen - 1].op;
    return &kOperators[chosen - 1];
  }

  void read_value(const FieldChoice& field) {
    app_.screen.say(c_.row + 2, 4, "Enter Value To Compare -> ");
    app_.reader.get(c_.row + 2, 31, c_.comp, std::string(std::size_t(field.width), field.picture), "COMP");
    app_.screen.show_cursor(true);
    app_.reader.read("QUERY");
    app_.screen.show_cursor(false);
    // EQUAL TO keeps the blanks up to the field's width, so Reno for city stays 20 characters
    // long. CONTAINS STRING needs the bare 4, or it would look for Reno followed by 16 blanks.
    if (c_.op != kEqualTo) c_.comp = rt::alltrim(c_.comp);
  }

  int choose_connector() { return pick({4, 63, 8, 75, "qhold3", "", 0, 64, "ADDTOEXP"}, kConnectors); }

  // The finished filter to its caller; whether the builder goes on with a new query.
  bool run_filter() {
    // An empty finished_ means the caller handed in nothing, and VIEWER does the search.
    if (finished_) return finished_(app_);
    VIEWER(app_);
    return true;
  }

  ctx::App& app_;
  ctx::Globals& g_;
  Condition& c_;
  const FinishedFilter& finished_;
  data::OrderNotes notes_;
};

}  // namespace

void QUERY(ctx::App& app, const std::string& title, const FinishedFilter& finished) {
  Condition c;
  // VIEWER resets these by name, so the frame must bind the same fields Builder works on. Declared
  // after c, it is destroyed first, while the fields it points to still exist.
  const ctx::PrivateFrame privates(app.vars, {{"FIELD", &c.field},
                                              {"FIELDN", &c.fieldn},
                                              {"COMP", &c.comp},
                                              {"OP", &c.op},
                                              {"ADDOP", &c.addop},
                                              {"ADDOPER", &c.addoper},
                                              {"PASS", &c.pass},
                                              {"ROW", &c.row}});
  Builder builder(app, c, finished);
  builder.prepare(title);
  builder.run();
  builder.leave();
}

}  // namespace kelv::query
