/*
 * Runs a word-wrapping text editor inside a screen window. The text is kept flat with hard breaks
 * as CR LF, and a table of lines is built from it again after every change, so the cursor is just
 * an offset whose line and column are worked out when needed. The loop draws, waits for a key,
 * lets the user function drop or replace it, then moves or edits. Ctrl-W gives back the text with
 * soft breaks put in; Esc gives back the caller's text.
 */
#include "runtime/input/memo_editor.hpp"

#include <algorithm>
#include <vector>

#include "runtime/keyboard/key_codes.hpp"

namespace kelv::rt {
namespace {

constexpr int kCtrlT = 20;
constexpr int kIgnore = 32;  // the user function's answer that drops the key
enum Mode { kIdle = 0, kUnchanged = 1, kChanged = 2, kInit = 3 };

// One line as shown: text [start, end) and where the next line starts (end for a soft
// wrap, after CR LF for a hard break, npos after the last line).
struct Line {
  std::size_t start, end, next;
  bool soft() const { return next == end; }
};

// The text without soft breaks, hard breaks as CR LF, and its lines at a width.
class Document {
 public:
  // A width of at least 1 lets every pass of layout move on. A lone CR or LF becomes CR LF too, so
  // a CR in the text always has its LF after it, which the two-byte steps over breaks count on.
  Document(std::string_view text, int width) : width_(std::size_t(std::max(width, 1))) {
    text_.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      const bool pair = i + 1 < text.size() && text[i + 1] == '\n';
      if (c == kSoftBreak && pair) ++i;  // wrapped again below
      else if (c == '\r' && pair) text_ += "\r\n", ++i;
      else if (c == '\n' || c == '\r') text_ += "\r\n";
      else text_ += c;
    }
    layout();
  }

  const std::string& text() const { return text_; }
  const std::vector<Line>& lines() const { return lines_; }
  std::size_t size() const { return text_.size(); }
  bool break_at(std::size_t pos) const { return text_.compare(pos, 2, "\r\n") == 0; }

  // The line the cursor offset stands on (the end of a soft line is the next one's start).
  std::size_t line_of(std::size_t pos) const {
    // The first line starts at 0, so the search never stops on it and the subtraction cannot go
    // below 0.
    auto it = std::upper_bound(lines_.begin(), lines_.end(), pos,
                               [](std::size_t p, const Line& l) { return p < l.start; });
    return std::size_t(it - lines_.begin()) - 1;
  }
  // The offset of column col on line n, kept inside the line.
  std::size_t offset(std::size_t n, std::size_t col) const {
    const Line& l = lines_[n];
    const std::size_t len = l.end - l.start;
    // A soft line's end is also the next line's start, so the last column there is one less; a
    // hard or last line lets the cursor stand after its text.
    const std::size_t last = l.soft() && len > 0 ? len - 1 : len;
    return l.start + std::min(col, last);
  }

  // Every change lays the whole text out again, so references into lines() must not be kept across
  // one.
  void insert(std::size_t pos, std::string_view s) {
    text_.insert(pos, s);
    layout();
  }
  void erase(std::size_t pos, std::size_t n) {
    text_.erase(pos, n);
    layout();
  }
  void put(std::size_t pos, char c) {
    text_[pos] = c;
    layout();
  }

  // The text with the soft breaks of its lines.
  std::string wrapped() const {
    std::string out;
    out.reserve(text_.size() + lines_.size() * 2);
    for (const Line& l : lines_) {
      out.append(text_, l.start, l.end - l.start);
      if (l.next == std::string::npos) break;
      out += l.soft() ? std::string_view("\x8D\n") : std::string_view("\r\n");
    }
    return out;
  }

 private:
  // Each paragraph in lines of at most the width, broken after the last blank that fits
  // (inside a word when none does).
  void layout() {
    // The table is never empty: an empty text gives one line, and a text ending in CR LF gives an
    // empty line after it. Callers that take lines().size() - 1 rely on that.
    lines_.clear();
    std::size_t s = 0;
    for (;;) {
      std::size_t pe = text_.find("\r\n", s);
      const bool last = pe == std::string::npos;
      if (last) pe = text_.size();
      while (pe - s > width_) {
        std::size_t e = s + width_;
        // Looks back from the last column that fits and keeps the blank on the upper line. At
        // width 5, "ab cdef" has its blank at 2, so e is 3 and the lines are "ab " and "cdef";
        // with no blank e stays at s + 5.
        for (std::size_t i = s + width_; i-- > s;)
          if (text_[i] == ' ') {
            e = i + 1;
            break;
          }
        lines_.push_back({s, e, e});
        s = e;
      }
      lines_.push_back({s, pe, last ? std::string::npos : pe + 2});
      if (last) return;
      s = pe + 2;
    }
  }

  std::size_t width_;
  std::string text_;
  std::vector<Line> lines_;
};

class Editor {
 public:
  // doc_ is wrapped at width_, so width_ has to be declared before it. edit is held by reference
  // and must outlive the editor.
  Editor(Screen& screen, Keyboard& keyboard, InputModes& modes, const MemoEdit& edit)
      : screen_(screen), keyboard_(keyboard), modes_(modes), edit_(edit),
        height_(std::size_t(std::max(edit.bottom - edit.top + 1, 1))),
        width_(std::max(edit.right - edit.left + 1, 1)), doc_(edit.text, width_) {}

  std::string run() {
    // The limit of 100 calls lets the editor start even when the function never answers 0.
    if (edit_.user_function)
      for (int calls = 0; calls < 100 && edit_.user_function(kInit) != 0; ++calls) {
      }
    const Wait wait{edit_.procedure, "", nullptr};
    for (;;) {
      draw();
      if (edit_.user_function) edit_.user_function(kIdle);
      int k = keyboard_.wait_key(wait);
      if (k == key::kNone) continue;  // a hot key ran
      if (configurable(k) && edit_.user_function) {
        const int answer = edit_.user_function(changed_ ? kChanged : kUnchanged);
        if (answer == kIgnore) continue;
        // Other answers, 0 among them, leave the key as typed. A replaced key is not offered to
        // the user function again.
        if (answer >= 1 && answer <= 31) k = answer;
      }
      if (k == key::kCtrlW) {
        keyboard_.set_last_key(k);
        return doc_.wrapped();
      }
      if (k == key::kEsc) {
        keyboard_.set_last_key(k);
        return edit_.text;
      }
      apply(k);
    }
  }

 private:
  static bool configurable(int k) {
    switch (k) {
      case key::kCtrlY: case kCtrlT: case key::kIns: case key::kCtrlW: case key::kEsc: return true;
      default: return !known(k);
    }
  }
  static bool known(int k) {
    switch (k) {
      case key::kLeft: case key::kRight: case key::kUp: case key::kDown: case key::kHome: case key::kEnd:
      case key::kPgUp: case key::kPgDn: case key::kCtrlHome: case key::kCtrlPgUp: case key::kCtrlPgDn:
      case key::kCtrlLeft: case key::kCtrlRight: case key::kBackspace: case key::kDel: case key::kEnter:
        return true;
      default: return k >= 32 && k <= 255 && k != key::kCtrlBackspace;
    }
  }

  std::size_t line() const { return doc_.line_of(pos_); }
  std::size_t column() const { return pos_ - doc_.lines()[line()].start; }
  void move_to(std::size_t pos, bool keep_column = false) {
    pos_ = std::min(pos, doc_.size());
    if (!keep_column) want_ = column();
  }
  // want_ is kept, so going from column 12 through a line of 5 characters to a long one comes back
  // to column 12.
  void to_line(std::size_t n) { move_to(doc_.offset(n, want_), true); }
  // Call this after pos_ has its new value, since the column is taken from it and the new line
  // table.
  void changed() {
    changed_ = true;
    want_ = column();
  }

  // Moves and the insert toggle come first and work in a viewer as well; edits are reached only
  // past the editing test. n and last describe the table before the key acts.
  void apply(int k) {
    const std::size_t n = line(), last = doc_.lines().size() - 1;
    switch (k) {
      case key::kLeft:
        // Steps over CR LF as one, so the cursor never stands between the two bytes.
        if (pos_ > 0) move_to(pos_ - (pos_ >= 2 && doc_.break_at(pos_ - 2) ? 2 : 1));
        return;
      case key::kRight:
        if (pos_ < doc_.size()) move_to(pos_ + (doc_.break_at(pos_) ? 2 : 1));
        return;
      case key::kUp: if (n > 0) to_line(n - 1); return;
      case key::kDown: if (n < last) to_line(n + 1); return;
      case key::kHome: move_to(doc_.lines()[n].start); return;
      case key::kEnd: move_to(doc_.offset(n, std::string::npos)); return;
      case key::kPgUp: to_line(n > height_ ? n - height_ : 0); top_ = top_ > height_ ? top_ - height_ : 0; return;
      // The top moves with the cursor, which so keeps its row in the window; draw brings a top
      // past the end back.
      case key::kPgDn: to_line(std::min(n + height_, last)); top_ += height_; return;
      case key::kCtrlHome: move_to(doc_.lines()[std::min(top_, last)].start); return;
      case key::kCtrlPgUp: move_to(0); return;
      case key::kCtrlPgDn: move_to(doc_.size()); return;
      case key::kCtrlLeft: move_to(word_left()); return;
      case key::kCtrlRight: move_to(word_right()); return;
      case key::kIns: modes_.insert = !modes_.insert; return;
      default: break;
    }
    if (!edit_.editing) return;
    const std::string& t = doc_.text();
    switch (k) {
      case key::kBackspace:
        if (pos_ == 0) return;
        {
          const std::size_t width = pos_ >= 2 && doc_.break_at(pos_ - 2) ? 2 : 1;
          doc_.erase(pos_ - width, width);
          pos_ -= width;
        }
        return changed();
      case key::kDel:
        if (pos_ >= doc_.size()) return;
        doc_.erase(pos_, doc_.break_at(pos_) ? 2 : 1);
        return changed();
      case key::kCtrlY: {
        // A copy, because erase rebuilds the table a reference would point into. On the last line
        // next is npos and the erase runs to the end of the text.
        const Line l = doc_.lines()[n];
        doc_.erase(l.start, (l.next == std::string::npos ? doc_.size() : l.next) - l.start);
        pos_ = std::min(l.start, doc_.size());
        return changed();
      }
      case kCtrlT: {
        std::size_t e = pos_;
        while (e < t.size() && t[e] != ' ' && t[e] != '\r') ++e;
        while (e < t.size() && t[e] == ' ') ++e;
        // At a line's end neither loop moves, so a break is never deleted here; at the start of
        // "foo  bar" the word and both blanks go, 5 characters.
        if (e == pos_) return;
        doc_.erase(pos_, e - pos_);
        return changed();
      }
      case key::kEnter:
        if (modes_.insert) {
          doc_.insert(pos_, "\r\n");
          pos_ += 2;
        } else if (n < last) {
          pos_ = doc_.lines()[n + 1].start;
        } else {
          doc_.insert(doc_.size(), "\r\n");
          pos_ = doc_.size();
        }
        return changed();
      default: break;
    }
    if (k < 32 || k > 255 || k == key::kCtrlBackspace) return;
    // Overwriting stops at a line break: there, and at the end of the text, the character is
    // inserted, so typing never eats a CR.
    if (!modes_.insert && pos_ < t.size() && t[pos_] != '\r') doc_.put(pos_, char(k));
    else doc_.insert(pos_, std::string(1, char(k)));
    ++pos_;
    changed();
  }

  std::size_t word_left() const {
    const std::string& t = doc_.text();
    std::size_t p = pos_;
    while (p > 0 && (t[p - 1] == ' ' || t[p - 1] == '\r' || t[p - 1] == '\n')) --p;
    while (p > 0 && t[p - 1] != ' ' && t[p - 1] != '\n') --p;
    return p;
  }
  std::size_t word_right() const {
    const std::string& t = doc_.text();
    std::size_t p = pos_;
    while (p < t.size() && t[p] != ' ' && t[p] != '\r') ++p;
    while (p < t.size() && (t[p] == ' ' || t[p] == '\r' || t[p] == '\n')) ++p;
    return p;
  }

  void draw() {
    const std::vector<Line>& lines = doc_.lines();
    const std::size_t n = line();
    // PgDn and deletions can leave top_ past the last line, so it is cut back first. Then it moves
    // just enough to show line n: height 5, top 0 and n 7 give top 3.
    top_ = std::min(top_, lines.size() - 1);
    if (n < top_) top_ = n;
    if (n >= top_ + height_) top_ = n - height_ + 1;
    std::string row;
    for (std::size_t i = 0; i < height_; ++i) {
      row.assign(std::size_t(width_), ' ');
      if (top_ + i < lines.size()) {
        const Line& l = lines[top_ + i];
        row.replace(0, std::min(l.end - l.start, row.size()), doc_.text(), l.start,
                    std::min(l.end - l.start, row.size()));
      }
      screen_.say(edit_.top + int(i), edit_.left, row);
    }
    // At the end of a full hard line the column equals the width, one past the window, so the
    // cursor is held on the last column.
    const int col = std::min(int(column()), width_ - 1);
    screen_.set_cursor(edit_.top + int(n - top_), edit_.left + col);
  }

  Screen& screen_;
  Keyboard& keyboard_;
  InputModes& modes_;
  const MemoEdit& edit_;
  std::size_t height_;
  int width_;
  Document doc_;
  std::size_t pos_ = 0;   // the cursor as an offset into the text
  std::size_t want_ = 0;  // the column Up and Down keep to
  std::size_t top_ = 0;   // the first line shown
  bool changed_ = false;
};

}  // namespace

std::string memoedit(Screen& screen, Keyboard& keyboard, InputModes& modes, const MemoEdit& edit) {
  return Editor(screen, keyboard, modes, edit).run();
}

}  // namespace kelv::rt
