/*
 * Shows entry fields as they are declared and then lets the user edit them in turn. get keeps a
 * pointer to the caller's variable, so that variable has to live until read is over. read gives
 * each visited field a fresh Editor over a text buffer; apply turns a key into an edit or a Leave
 * value, and read stores the buffer, shows the field again and goes where that value says. Hot
 * keys work on the variables, so the buffer is refilled from them after a wait that gave no key.
 */
#include "runtime/input/reader.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "runtime/keyboard/key_codes.hpp"

namespace kelv::rt {
namespace {

// Stay keeps the field; the others make read store it and go on, back, to the first field, or end.
enum class Leave { Stay, Next, Previous, First, End, Escape };

// A number as a numeric field shows it: right-aligned in the picture's width with the
// picture's decimals; asterisks when it does not fit.
std::string number_text(double v, const Picture& picture) {
  int width = picture.has_template() ? picture.width(0) : 10;
  int decimals = 0;
  if (picture.has_template()) {
    bool after_point = false;
    for (int i = 0; i < width; ++i) {
      if (picture.literal(i) == '.') after_point = true;
      else if (after_point) ++decimals;
    }
  }
  char buf[64];
  // For 999.99 the width is 6 with 2 decimals, so 3.5 gives two blanks and 3.50, with the point
  // where the template has it.
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
  std::string text = buf;
  if (int(text.size()) > width) text.assign(std::size_t(width), '*');
  return text;
}

// What a numeric field takes at pos: its template's character rules (9 also takes a
// sign in a number), or without a template digits, signs, the point and blanks.
std::optional<char> number_char(const Picture& picture, int pos, char c) {
  if (picture.has_template()) {
    if (std::toupper(static_cast<unsigned char>(picture.literal(pos))) == '9' && (c == '-' || c == '+')) return c;
    return picture.accept(pos, c);
  }
  if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' || c == ' ') return c;
  return std::nullopt;
}

bool cursor_key(int k) {
  switch (k) {
    case key::kLeft: case key::kRight: case key::kHome: case key::kEnd: case key::kUp:
    case key::kDown: case key::kCtrlLeft: case key::kCtrlRight: case key::kIns:
      return true;
    default: return false;
  }
}

}  // namespace

// Edits one field's buffer with the keys of the read.
class Reader::Editor {
 public:
  Editor(const Field& f, std::string buffer, InputModes& modes)
      : f_(f), buf_(std::move(buffer)), original_(buf_), modes_(modes) {
    pos_ = first_editable();
  }

  const std::string& buffer() const { return buf_; }
  // The cursor and original_ stay as they are, so Esc and Ctrl-U still go back to what the field
  // held on entry.
  void reload(std::string b) { buf_ = std::move(b); }
  int cursor() const { return std::min(pos_, width() - 1); }
  int scroll() const { return scroll_; }
  // Moves the shown window of a scrolling field so the cursor stays inside it.
  void settle_scroll() {
    int w = f_.picture.scroll_width();
    if (w <= 0 || w >= width()) {
      scroll_ = 0;
      return;
    }
    int c = cursor();
    if (c < scroll_) scroll_ = c;
    // With 10 columns shown and the cursor at 12, the window starts at 3.
    if (c >= scroll_ + w) scroll_ = c - w + 1;
  }

  Leave apply(int k) {
    bool first = first_key_;
    // A key that acts uses up the first-key state, so moving the cursor first keeps the old text
    // from being cleared; ignored keys put the state back.
    first_key_ = false;
    switch (k) {
      case key::kEnter: return Leave::Next;
      case key::kDown: case key::kTab: return Leave::Next;
      case key::kUp: case key::kShiftTab: return Leave::Previous;
      case key::kCtrlHome: return Leave::First;
      case key::kPgUp: case key::kPgDn: case key::kCtrlW: return Leave::End;
      case key::kEsc:
        if (!modes_.escape) {  // ignored, as if not typed: the next key may still clear
          first_key_ = first;
          return Leave::Stay;
        }
        // read stores the buffer on every way out, so the old text must be back in it before
        // leaving.
        buf_ = original_;
        return Leave::Escape;
      case key::kLeft: move_to(prev_editable(pos_)); return Leave::Stay;
      case key::kRight: move_to(next_editable(pos_)); return Leave::Stay;
      case key::kCtrlLeft: move_to(word_left()); return Leave::Stay;
      case key::kCtrlRight: move_to(word_right()); return Leave::Stay;
      case key::kHome: move_to(first_editable()); return Leave::Stay;
      case key::kEnd: move_to(end_of_text()); return Leave::Stay;
      case key::kIns: modes_.insert = !modes_.insert; return Leave::Stay;
      case key::kBackspace:
        if (past_end_) {  // the cursor stands after the last character typed
          past_end_ = false;
          erase_at(pos_);
        } else if (int p = prev_editable(pos_); p < pos_ && p >= 0 && f_.picture.editable(p)) {
          move_to(p);
          erase_at(p);
        }
        return Leave::Stay;
      case key::kDel: erase_at(cursor()); return Leave::Stay;
      case key::kCtrlY:
        for (int i = cursor(); i < width(); ++i)
          if (f_.picture.editable(i)) buf_[std::size_t(i)] = ' ';
        return Leave::Stay;
      case 21:  // Ctrl-U: undo
        buf_ = original_;
        move_to(first_editable());
        return Leave::Stay;
      default: break;
    }
    if (k < 32 || k > 255) {  // a key the field has no use for
      first_key_ = first;
      return Leave::Stay;
    }
    // Typing at once replaces the old value in a @K or numeric field; literals stay.
    if (first && (f_.picture.clear_on_first_key() || f_.number) && !cursor_key(k)) {
      for (int i = 0; i < width(); ++i)
        if (f_.picture.editable(i)) buf_[std::size_t(i)] = ' ';
      move_to(first_editable());
    }
    // A full field takes no more characters until the cursor is moved or Backspace makes room.
    if (past_end_ || width() == 0) return Leave::Stay;
    auto c = f_.number ? number_char(f_.picture, pos_, char(k)) : f_.picture.accept(pos_, char(k));
    if (!c) return Leave::Stay;
    if (modes_.insert) {
      // Only the run up to the next literal shifts, from its end backwards so that nothing is
      // overwritten before it is copied. The run's last character drops out: x typed before "abcd"
      // gives "xabc".
      int end = pos_;
      while (end + 1 < width() && f_.picture.editable(end + 1)) ++end;
      for (int i = end; i > pos_; --i) buf_[std::size_t(i)] = buf_[std::size_t(i - 1)];
    }
    buf_[std::size_t(pos_)] = *c;
    int next = next_editable(pos_);
    // No position is left. With confirm off the character itself leaves the field; otherwise the
    // cursor waits on the last position.
    if (next == pos_) {
      past_end_ = true;
      return modes_.confirm ? Leave::Stay : Leave::Next;
    }
    pos_ = next;
    return Leave::Stay;
  }

 private:
  int width() const { return int(buf_.size()); }
  int first_editable() const {
    for (int i = 0; i < width(); ++i)
      if (f_.picture.editable(i)) return i;
    return 0;
  }
  // Gives p back when no position follows, which apply reads as the end of the field.
  int next_editable(int p) const {
    for (int i = p + 1; i < width(); ++i)
      if (f_.picture.editable(i)) return i;
    return p;
  }
  int prev_editable(int p) const {
    for (int i = p - 1; i >= 0; --i)
      if (f_.picture.editable(i)) return i;
    return p;
  }
  int end_of_text() const {
    // The result is the place after the last character, or the last position when the field is
    // full; a blank field gives the first.
    int last = -1;
    for (int i = 0; i < width(); ++i)
      if (f_.picture.editable(i) && buf_[std::size_t(i)] != ' ') last = i;
    return last < 0 ? first_editable() : next_editable(last);
  }
  bool blank_at(int p) const { return buf_[std::size_t(p)] == ' '; }
  // The start of the word before the cursor (of the one it stands in when inside one).
  int word_left() const {
    int p = pos_;
    while (p > 0 && blank_at(p - 1)) --p;
    while (p > 0 && !blank_at(p - 1)) --p;
    // The search goes by blanks alone and can end on a literal, so it moves on to a position that
    // takes typing.
    return f_.picture.editable(p) ? p : next_editable(p);
  }
  // The start of the next word; the last position when there is none.
  int word_right() const {
    int p = pos_;
    while (p < width() && !blank_at(p)) ++p;
    while (p < width() && blank_at(p)) ++p;
    if (p >= width()) return std::max(0, width() - 1);
    return f_.picture.editable(p) ? p : next_editable(p);
  }
  void move_to(int p) {
    pos_ = p;
    past_end_ = false;
  }
  void erase_at(int p) {
    // cursor() is -1 on an empty buffer, so p is checked first. The gap closes within one run:
    // deleting at 0 in "12/34" gives "2 /34".
    if (p < 0 || p >= width() || !f_.picture.editable(p)) return;
    int end = p;
    while (end + 1 < width() && f_.picture.editable(end + 1)) ++end;
    for (int i = p; i < end; ++i) buf_[std::size_t(i)] = buf_[std::size_t(i + 1)];
    buf_[std::size_t(end)] = ' ';
  }

  const Field& f_;
  std::string buf_;
  std::string original_;
  InputModes& modes_;
  int pos_ = 0;
  int scroll_ = 0;
  bool first_key_ = true;
  bool past_end_ = false;
};

Reader::Reader(Screen& screen, Keyboard& keyboard, InputModes& modes)
    : screen_(screen), keyboard_(keyboard), modes_(modes) {}

std::string Reader::buffer_of(const Field& f) const {
  if (f.number) return number_text(*f.number, f.picture);
  int w = f.picture.width(int(f.value->size()));
  std::string b = f.value->substr(0, std::size_t(w));
  b.resize(std::size_t(w), ' ');
  // Literals are written over the value, which is expected to hold them at the same places:
  // "12345" under 99/99 shows 12/45.
  for (int i = 0; i < w; ++i)
    if (!f.picture.editable(i)) b[std::size_t(i)] = f.picture.literal(i);
  return b;
}

void Reader::show(const Field& f, const std::string& buffer, int scroll) const {
  int w = f.picture.scroll_width();
  std::string shown = w > 0 && w < int(buffer.size()) ? buffer.substr(std::size_t(scroll), std::size_t(w)) : buffer;
  screen_.say(f.row, f.col, shown, f.attr);
}

void Reader::store(const Field& f, const std::string& buffer) {
  if (f.number) {
    // Blanks go before strtod, so "- 5" is read as -5; a field of blanks gives 0.
    std::string digits;
    for (char c : buffer)
      if (c != ' ') digits += c;
    *f.number = std::strtod(digits.c_str(), nullptr);
  }
  else *f.value = buffer;
}

void Reader::get(int row, int col, double& value, std::string_view picture, std::string name) {
  Field f{row, col, nullptr, &value, Picture(picture), std::move(name), screen_.color_spec().enhanced()};
  show(f, buffer_of(f), 0);
  fields_.push_back(std::move(f));
}

void Reader::get(int row, int col, std::string& value, std::string_view picture, std::string name) {
  Field f{row, col, &value, nullptr, Picture(picture), std::move(name), screen_.color_spec().enhanced()};
  show(f, buffer_of(f), 0);
  fields_.push_back(std::move(f));
}

int Reader::read(std::string_view procedure) {
  // Moved out first, so fields added by a hot-key procedure form a list of their own and the
  // reference f stays valid through the wait.
  std::vector<Field> fields = std::move(fields_);
  fields_.clear();
  if (fields.empty()) return 0;
  int ending = 0;
  std::size_t i = 0;
  for (;;) {
    Field& f = fields[i];
    // Each visit starts anew from the variable, so the undo text and first-key state belong to
    // this visit alone.
    Editor ed(f, buffer_of(f), modes_);
    auto keep = [&] { store(f, ed.buffer()); };
    Wait wait{std::string(procedure), f.name, keep};
    Leave leave = Leave::Stay;
    while (leave == Leave::Stay) {
      ed.settle_scroll();
      show(f, ed.buffer(), ed.scroll());
      screen_.set_cursor(f.row, f.col + ed.cursor() - ed.scroll());
      int k = keyboard_.wait_key(wait);
      if (k == key::kNone) {  // a hot key ran, or a wake-up key: show what the variables hold
        // Text typed before the hot key survives this only when keep has stored it.
        ed.reload(buffer_of(f));
        // This shows the current field unscrolled too; the next pass puts its scroll right.
        for (const Field& other : fields) show(other, buffer_of(other), 0);
        continue;
      }
      leave = ed.apply(k);
      ending = k;
    }
    keep();
    // A number is shown as stored, so one typed at the left moves to the right.
    show(f, buffer_of(f), 0);
    switch (leave) {
      case Leave::Next:
        // On the last field only Enter, or with confirm off a typed character, ends the read; Down
        // and Tab start the same field again.
        if (i + 1 < fields.size()) {
          ++i;
        } else if (ending == key::kEnter || (!modes_.confirm && ending >= 32 && ending <= 255)) {
          keyboard_.set_last_key(ending);
          return ending;
        }
        break;
      case Leave::Previous:
        if (i > 0) --i;
        break;
      case Leave::First: i = 0; break;
      case Leave::End:
      case Leave::Escape:
        keyboard_.set_last_key(ending);
        return ending;
      case Leave::Stay: break;
    }
  }
}

}  // namespace kelv::rt
