/*
 * Shows a table's records as a grid and moves through them key by key. A loop asks the user
 * function, waits for a key and hands it to a move, which steps the work area, updates the list of
 * record numbers on screen and repaints the lines concerned. Between steps the area must stand on
 * the record of the current line, because the handling of answers compares the two to notice that
 * the user function went elsewhere. Cell text is cut or padded to column widths settled once at
 * the start, so headings, rule and lines stay aligned.
 */
#include "runtime/input/table_browser.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "runtime/expr/expression.hpp"
#include "runtime/expr/record_scope.hpp"
#include "runtime/keyboard/key_codes.hpp"
#include "runtime/table/table_records.hpp"

namespace kelv::rt {

namespace {

constexpr std::string_view kSeparator = " \xB3 ";  // between two columns of a line
constexpr char kHeadRule = '\xCD';
constexpr char kHeadCross = '\xD1';

// One column: a field read straight from the record bytes, or an expression.
struct Column {
  std::string heading;
  int width = 0;
  std::optional<expr::FieldSlot> field;
  std::optional<expr::Expression> expression;
};

std::string logical_text(bool b) { return b ? "T" : "F"; }

// Text and numbers come out as the bytes stored, while a date held as 19931231 is cut up into
// 12/31/93. A slot that begins past the record's end gives an empty view, since substr would throw
// there.
std::string field_text(const expr::FieldSlot& f, std::string_view record) {
  std::string_view bytes = f.offset < record.size() ? record.substr(f.offset, f.width) : std::string_view();
  if (f.type == 'L') return logical_text(!bytes.empty() && (bytes[0] == 'T' || bytes[0] == 't' || bytes[0] == 'Y' || bytes[0] == 'y'));
  if (f.type == 'D') {
    // A blank or short date keeps its slashes and so fills the same eight columns as a real one.
    if (bytes.size() < 8 || bytes.find_first_not_of(' ') == std::string_view::npos) return "  /  /  ";
    return std::string(bytes.substr(4, 2)) + "/" + std::string(bytes.substr(6, 2)) + "/" + std::string(bytes.substr(2, 2));
  }
  return std::string(bytes);
}

std::string value_text(const expr::Value& v) {
  switch (v.type) {
    case expr::Type::Text: return std::string(v.text);
    case expr::Type::Logical: return logical_text(v.logical);
    case expr::Type::Number: {
      char buf[32];
      // Right-aligned in at least 10 characters: 3.5 becomes seven spaces and 3.5, so short
      // numbers line up under each other.
      std::snprintf(buf, sizeof buf, "%10g", v.number);
      return buf;
    }
  }
  return {};
}

// Cuts or pads on the right to exactly `width` characters. A negative width counts as 0, because
// cast to size_t it would ask for a huge string.
std::string fitted(std::string text, int width) {
  text.resize(std::size_t(std::max(0, width)), ' ');
  return text;
}

// While there are records, rows_ holds between 1 and lines_ record numbers and cur_ is an index
// into it; rows_ is empty only when the area has nothing to show. The DbEdit is held by reference
// and must outlive the grid.
class Grid {
 public:
  Grid(Screen& screen, Keyboard& keyboard, WorkArea& area, expr::Scope* variables, const DbEdit& edit)
      : screen_(screen),
        keyboard_(keyboard),
        area_(area),
        edit_(edit),
        scope_(field_slots(area.table()), variables),
        width_(edit.right - edit.left + 1),
        lines_(std::max(1, edit.bottom - edit.top - 1)) {
    // Expressions are parsed here, so one that does not parse raises before anything is drawn.
    for (std::size_t i = 0; i < edit.columns.size() && !edit.columns[i].empty(); ++i) add_column(i);
  }

  void run() {
    if (columns_.empty() || width_ <= 0) return;
    fill_from_current(0);
    draw_all();
    for (;;) {
      if (rows_.empty()) {
        // Without a user function call() answers kContinue, so an empty grid still waits for a
        // key.
        if (call(browse::kEmpty) != browse::kContinue) return;
      } else if (!settled(call(browse::kIdle))) {
        return;
      }
      const int k = keyboard_.wait_key(Wait{edit_.procedure, "", nullptr});
      if (k == key::kNone) {  // a hot key ran: the screen may show anything
        refill();
        draw_all();
        continue;
      }
      // The moves index rows_, so with no records they are passed over and the key goes straight
      // to the code below.
      if (!rows_.empty()) {
        const std::optional<int> answer = move(k);
        // An empty optional equals no number, so a key the grid does not use passes both tests.
        // The second test asks whether there is an answer, not what it is: hit() has already acted
        // on kRefresh by then.
        if (answer == browse::kAbort) return;
        if (answer) continue;
      }
      if (!edit_.user_function) {
        if (k == key::kEsc || k == key::kEnter) return;
        continue;
      }
      if (!settled(call(browse::kException))) return;
    }
  }

 private:
  void add_column(std::size_t i) {
    Column c;
    const std::string& text = edit_.columns[i];
    c.heading = i < edit_.headings.size() ? edit_.headings[i] : text;
    const int f = area_.field_index(text);
    if (f >= 0) {
      c.field = scope_.fields()[std::size_t(f)];
      c.width = int(c.field->width);
      if (c.field->type == 'L') c.width = 1;
      if (c.field->type == 'D') c.width = 8;
    } else {
      c.expression.emplace(expr::Expression::parse(text, scope_));
      // An expression has no declared width, so its result on the current record sets one for the
      // whole run and longer results are cut later. At end of file there is no record to try it
      // on.
      c.width = area_.eof() ? 10 : int(cell(c, area_.record()).size());
    }
    c.width = std::max(c.width, int(c.heading.size()));
    columns_.push_back(std::move(c));
  }

  std::string cell(Column& c, std::string_view record) {
    if (c.field) return field_text(*c.field, record);
    // The expression reads its fields through scope_, so the record has to be set before each
    // evaluation.
    scope_.set_record(record);
    return value_text(c.expression->evaluate());
  }

  // --- The lines: records rows_[0 ...] on screen, the area standing on rows_[cur_] ---

  // Fills the window around the current record, which goes on line `line` (or higher
  // when fewer records lie before it).
  void fill_from_current(int line) {
    rows_.clear();
    cur_ = 0;
    // An area past its last record falls back on the last one. If it is still at end of file after
    // that, there is no record at all and rows_ stays empty.
    if (area_.eof()) {
      area_.go_bottom();
      if (area_.eof()) return;
    }
    const RecNo here = area_.recno();
    std::vector<RecNo> before;
    for (int i = 0; i < line; ++i) {
      area_.skip(-1);
      if (area_.bof()) break;
      before.push_back(area_.recno());
    }
    rows_.assign(before.rbegin(), before.rend());
    cur_ = int(rows_.size());
    rows_.push_back(here);
    // Skipping back moved the area; it must return here or the forward skips would start from the
    // wrong record.
    area_.go_to(here);
    collect_forward(rows_, lines_ - int(rows_.size()));
    area_.go_to(here);
  }

  // Appends up to n records after the current one; the area is left anywhere.
  void collect_forward(std::vector<RecNo>& into, int n) {
    for (int got = 0; got < n; ++got) {
      area_.skip(1);
      if (area_.eof()) break;
      into.push_back(area_.recno());
    }
  }

  // Fills the window again around the current record, on the line it held.
  void refill() { fill_from_current(cur_); }

  void stand_on_current() { area_.go_to(rows_[std::size_t(cur_)]); }

  // Shows the window [first, first + lines) of `combined`, with `current` its index
  // there of the current record.
  void show_part(const std::vector<RecNo>& combined, int first, int current) {
    // `current` must lie inside the window shown, or cur_ would point outside rows_.
    rows_.assign(combined.begin() + first, combined.begin() + std::min<int>(int(combined.size()), first + lines_));
    cur_ = current - first;
    stand_on_current();
    draw_lines();
  }

  // A key the grid moves by: the user function's answer when the move passed an end,
  // else kContinue. nullopt for any other key.
  std::optional<int> move(int k) {
    switch (k) {
      case key::kDown: return step_down();
      case key::kUp: return step_up();
      case key::kPgDn: return page_down();
      case key::kPgUp: return page_up();
      case key::kCtrlPgUp: return to_first();
      case key::kCtrlPgDn: return to_last();
      case key::kRight: set_column(col_ + 1); break;
      case key::kLeft: set_column(col_ - 1); break;
      case key::kHome: set_column(first_col_); break;
      case key::kEnd: set_column(last_shown(first_col_)); break;
      case key::kCtrlHome: set_column(0); break;
      case key::kCtrlEnd: set_column(int(columns_.size()) - 1); break;
      case key::kCtrlLeft: pan(-1); break;
      case key::kCtrlRight: pan(1); break;
      default: return std::nullopt;
    }
    return browse::kContinue;
  }

  // The area, not rows_, is asked for the next record, since the lines may be out of date. If the
  // answer is already on the line below, repainting two lines is enough.
  int step_down() {
    stand_on_current();
    area_.skip(1);
    if (area_.eof()) {
      stand_on_current();
      return hit(browse::kHitBottom);
    }
    const RecNo next = area_.recno();
    if (cur_ + 1 < int(rows_.size()) && rows_[std::size_t(cur_ + 1)] == next) {
      const int old = cur_++;
      draw_line(old);
      draw_line(cur_);
      return browse::kContinue;
    }
    if (cur_ + 1 < lines_) {  // the lines below no longer follow: read them again
      fill_from_current(cur_ + 1);
    } else {
      // The cursor is on the bottom line, so the window scrolls by one: the first record drops out
      // and the new one takes its place at the end.
      rows_.erase(rows_.begin());
      rows_.push_back(next);
      cur_ = int(rows_.size()) - 1;
    }
    draw_lines();
    return browse::kContinue;
  }

  int step_up() {
    stand_on_current();
    area_.skip(-1);
    if (area_.bof()) {
      stand_on_current();
      return hit(browse::kHitTop);
    }
    const RecNo prev = area_.recno();
    if (cur_ > 0 && rows_[std::size_t(cur_ - 1)] == prev) {
      const int old = cur_--;
      draw_line(old);
      draw_line(cur_);
      return browse::kContinue;
    }
    fill_from_current(std::max(0, cur_ - 1));
    draw_lines();
    return browse::kContinue;
  }

  int page_down() {
    area_.go_to(rows_.back());
    std::vector<RecNo> combined = rows_;
    collect_forward(combined, lines_);
    const int current = std::min(int(combined.size()) - 1, cur_ + lines_);
    // Equal only when the cursor was on the last record held and none follows. From a higher line
    // the key first takes it to that last record.
    if (current == cur_) {
      stand_on_current();
      return hit(browse::kHitBottom);
    }
    show_part(combined, std::max(0, int(combined.size()) - lines_), current);
    return browse::kContinue;
  }

  int page_up() {
    area_.go_to(rows_.front());
    std::vector<RecNo> before;
    for (int i = 0; i < lines_; ++i) {
      area_.skip(-1);
      if (area_.bof()) break;
      before.push_back(area_.recno());
    }
    if (before.empty() && cur_ == 0) {
      stand_on_current();
      return hit(browse::kHitTop);
    }
    std::vector<RecNo> combined(before.rbegin(), before.rend());
    const int shift = int(combined.size());
    combined.insert(combined.end(), rows_.begin(), rows_.end());
    show_part(combined, 0, std::max(0, shift + cur_ - lines_));
    return browse::kContinue;
  }

  int to_first() {
    const RecNo was = rows_[std::size_t(cur_)];
    area_.go_top();
    if (area_.recno() == was) {
      stand_on_current();
      return hit(browse::kHitTop);
    }
    fill_from_current(0);
    draw_lines();
    return browse::kContinue;
  }

  int to_last() {
    const RecNo was = rows_[std::size_t(cur_)];
    area_.go_bottom();
    if (area_.recno() == was) {
      stand_on_current();
      return hit(browse::kHitBottom);
    }
    fill_from_current(lines_ - 1);
    draw_lines();
    return browse::kContinue;
  }

  // A move that passed an end: the user function hears of it.
  int hit(int mode) {
    const int answer = call(mode);
    // The result can be ignored, as kAbort is ruled out; the call is made for its repainting. A
    // kAbort travels back through move() to run(), which ends the grid.
    if (answer != browse::kAbort) settled(answer);
    return answer;
  }

  // --- Columns ---

  // The last column shown when the view starts at column `first`.
  int last_shown(int first) const {
    // The first column counts as shown even when it is wider than the window. In a width of 20,
    // columns of 10 and 8 need 10 + 3 + 8 = 21, so only the first is shown.
    int used = 0, last = first;
    for (int i = first; i < int(columns_.size()); ++i) {
      const int need = columns_[std::size_t(i)].width + (i > first ? int(kSeparator.size()) : 0);
      if (i > first && used + need > width_) break;
      used += need;
      last = i;
    }
    return last;
  }

  void set_column(int col) {
    col = std::clamp(col, 0, int(columns_.size()) - 1);
    if (col == col_) return;
    col_ = col;
    // Moving left of the view makes the column the first one shown; moving right drops columns on
    // the left until it fits. That loop ends because last_shown() never returns less than its
    // argument.
    if (col_ < first_col_) first_col_ = col_;
    while (col_ > last_shown(first_col_)) ++first_col_;
    draw_all();
  }

  void pan(int by) {
    const int first = std::clamp(first_col_ + by, 0, int(columns_.size()) - 1);
    if (by > 0 && last_shown(first_col_) == int(columns_.size()) - 1) return;
    if (first == first_col_) return;
    first_col_ = first;
    // The current column has to stay in view, so it is pulled to the nearest one shown.
    col_ = std::clamp(col_, first_col_, last_shown(first_col_));
    draw_all();
  }

  // --- Drawing ---

  void draw_all() {
    const ColorSpec& c = screen_.color_spec();
    std::string heads, rule;
    const int last = last_shown(first_col_);
    for (int i = first_col_; i <= last; ++i) {
      const Column& col = columns_[std::size_t(i)];
      if (i > first_col_) {
        heads += kSeparator;
        // As long as kSeparator, so that the cross stands under the separator's middle character.
        rule += std::string(1, kHeadRule) + kHeadCross + kHeadRule;
      }
      heads += fitted(col.heading, col.width);
      rule += std::string(std::size_t(col.width), kHeadRule);
    }
    screen_.say(edit_.top, edit_.left, fitted(heads, width_), c.standard());
    screen_.say(edit_.top + 1, edit_.left, fitted(rule, width_), c.standard());
    draw_lines();
  }

  void draw_lines() {
    for (int line = 0; line < lines_; ++line) draw_line(line);
  }

  void draw_line(int line) {
    const ColorSpec& c = screen_.color_spec();
    const int row = edit_.top + 2 + line;
    if (line >= int(rows_.size())) {
      screen_.say(row, edit_.left, std::string(std::size_t(width_), ' '), c.standard());
      return;
    }
    // Read by record number, so painting other lines needs no go_to and the area can stay on the
    // current record.
    const std::string_view record = area_.table().record(rows_[std::size_t(line)]);
    const std::string copy(record);  // evaluation may move the table's read window
    int col = edit_.left;
    const int end = edit_.left + width_;
    const int last = last_shown(first_col_);
    for (int i = first_col_; i <= last && col < end; ++i) {
      Column& column = columns_[std::size_t(i)];
      if (i > first_col_) {
        screen_.say(row, col, kSeparator.substr(0, std::size_t(std::min<int>(int(kSeparator.size()), end - col))),
                    c.standard());
        col += int(kSeparator.size());
      }
      // A column wider than the space left is cut at the window's edge; col then passes `end` and
      // the padding after the loop is skipped.
      const int w = std::min(column.width, end - col);
      if (w <= 0) break;
      const bool here = line == cur_ && i == col_;
      screen_.say(row, col, fitted(cell(column, copy), w), here ? c.enhanced() : c.standard());
      if (here) cursor_col_ = col;
      col += column.width;
    }
    if (col < end) screen_.say(row, col, std::string(std::size_t(end - col), ' '), c.standard());
    if (line == cur_) screen_.set_cursor(row, cursor_col_);
  }

  // --- The user function ---

  int call(int mode) {
    if (!edit_.user_function) return browse::kContinue;
    return edit_.user_function(mode, col_ + 1);
  }

  // Acts on the user function's answer; false when it ends the grid.
  bool settled(int answer) {
    if (answer == browse::kAbort) return false;
    // The test for no rows comes first because the last one indexes rows_. A different record
    // number means the user function moved the area, and the window is rebuilt around its new
    // place.
    if (rows_.empty() || answer == browse::kRefresh || area_.eof() || area_.recno() != rows_[std::size_t(cur_)]) {
      refill();
      draw_all();
    } else {
      draw_line(cur_);
    }
    return true;
  }

  Screen& screen_;
  Keyboard& keyboard_;
  WorkArea& area_;
  const DbEdit& edit_;
  // Declared before columns_, whose expressions evaluate through it, so it is destroyed after
  // them.
  expr::RecordScope scope_;
  std::vector<Column> columns_;
  const int width_;
  const int lines_;
  std::vector<RecNo> rows_;
  int cur_ = 0;
  int first_col_ = 0;
  int col_ = 0;
  int cursor_col_ = 0;
};

}  // namespace

void dbedit(Screen& screen, Keyboard& keyboard, WorkArea& area, expr::Scope* variables, const DbEdit& edit) {
  Grid(screen, keyboard, area, variables, edit).run();
}

}  // namespace kelv::rt
