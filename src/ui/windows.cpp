// WINDOW, WINDKILL, CLS, CENTER, MESSAGE, FORCE_13 and LONG.
#include <algorithm>

#include "runtime/value/trim.hpp"
#include "runtime/keyboard/key_codes.hpp"
#include "ui/ui.hpp"

namespace kelv::ui {

Toolkit::Toolkit(Services services) : s_(services) {}

// The colour and the cells are taken before the first CLS, which changes both. Each CLS also sets
// TEMPCOLOR: after a shadowed window it holds the shadow's colour, otherwise the colour from
// before the window.
std::string Toolkit::WINDOW(int top, int left, int bottom, int right, std::string_view shadow,
                            std::string_view color, std::string_view hold) {
  HeldWindow entry;
  entry.shadow = true;
  entry.color = s_.screen.color();
  if (!shadow.empty()) {
    // The shadow lies one row down and two columns right, so the saved area grows by that much. A
    // window (5, 10)-(10, 30) saves up to (11, 32) and shades (6, 12)-(11, 32); the window, drawn
    // later, covers the overlap.
    entry.image = s_.screen.save(top, left, bottom + 1, right + 2);
    CLS(top + 1, left + 2, bottom + 1, right + 2, shadow);
  } else {
    entry.shadow = false;
    entry.image = s_.screen.save(top, left, bottom, right);
  }
  held_.hold(hold, std::move(entry));
  CLS(top, left, bottom, right, color);
  s_.screen.box(top, left, bottom, right, rt::BoxStyle::Double);
  return "";
}

// The entry holds no coordinates, so other ones than at opening would put the image back in the
// wrong place. Its shadow flag picks the same rectangle that WINDOW saved.
void Toolkit::WINDKILL(int top, int left, int bottom, int right, std::string_view hold) {
  const HeldWindow* entry = held_.find(hold);
  if (!entry) return;
  s_.screen.set_color(entry->color);
  if (entry->shadow) s_.screen.restore(top, left, bottom + 1, right + 2, entry->image);
  else s_.screen.restore(top, left, bottom, right, entry->image);
  // Released last, because entry points into the table.
  held_.release(hold);
}

std::string Toolkit::CLS() {
  s_.screen.clear_all();
  s_.reader.clear_gets();
  return tempcolor_;
}

std::string Toolkit::CLS(int top, int left, int bottom, int right) {
  s_.screen.clear(top, left, bottom, right);
  return tempcolor_;
}

std::string Toolkit::CLS(int top, int left, int bottom, int right, std::string_view color) {
  tempcolor_ = s_.screen.set_color(color);
  s_.screen.clear(top, left, bottom, right);
  return tempcolor_;
}

// A trimmed length of 11 gives column 34; a length above 81 gives a negative column.
int Toolkit::center_column(std::string_view text) { return (80 - static_cast<int>(rt::trim_view(text).size())) / 2; }

bool Toolkit::CENTER(int row, std::string_view text) {
  s_.screen.say(row, center_column(text), text);
  return true;
}

// Goes to the screen directly instead of through CLS, so TEMPCOLOR keeps its value.
bool Toolkit::MESSAGE(int row, int col, std::string_view color, std::string_view text) {
  std::string previous = s_.screen.set_color(color);
  s_.screen.say(row, col, text);
  s_.screen.set_color(previous);
  return true;
}

std::string Toolkit::FORCE_13() {
  s_.keyboard.stuff(std::vector<int>{rt::key::kEnter});
  return "";
}

int Toolkit::LONG(const std::vector<rt::Arg>& array) {
  int longest = 0;
  for (const rt::Arg& v : array)
    if (const auto* text = std::get_if<std::string>(&v)) longest = std::max(longest, int(text->size()));
  return longest;
}

}  // namespace kelv::ui
