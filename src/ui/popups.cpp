// POPMENU, POPONE and PAUSE.
#include <cmath>

#include "runtime/keyboard/key_codes.hpp"
#include "ui/ui.hpp"

namespace kelv::ui {

// The frame lies one cell outside the items. Four items, the longest of 10 characters, give top 9,
// bottom 14, left 35 and right 46, with the items on rows 10 to 13 from column 36.
Toolkit::Box Toolkit::menu_box(const std::vector<std::string>& items) const {
  int wide = LONG(std::vector<rt::Arg>(items.begin(), items.end()));
  int size = int(items.size());
  int top = int(std::trunc((24.0 - size) / 2 - 1));
  int left = (80 - wide) / 2;
  return {top, left, top + size + 1, left + wide + 1};
}

int Toolkit::POPMENU(const std::vector<std::string>& items, std::string_view shadow,
                     std::string_view color, std::string_view hold) {
  Box b = menu_box(items);
  WINDOW(b.top, b.left, b.bottom, b.right, shadow, color, hold);
  for (std::size_t i = 0; i < items.size(); ++i) s_.menu.prompt(b.top + 1 + int(i), b.left + 1, items[i]);
  int ret_val = 1;
  // A stack, because a hot key may open another menu while this one waits; ret_val() reads the
  // innermost. It holds the address of a local, so it must be popped on every way out, exceptions
  // included.
  waiting_menus_.push_back(&ret_val);
  int result = 0;
  try {
    result = s_.menu.run(ret_val, "POPMENU", "RET_VAL");
  } catch (...) {
    waiting_menus_.pop_back();
    throw;
  }
  waiting_menus_.pop_back();
  value_ = result;
  WINDKILL(b.top, b.left, b.bottom, b.right, hold);
  return result;
}

rt::Arg Toolkit::POPMENU(const std::vector<std::string>& items, std::string_view shadow,
                         std::string_view color, std::string_view hold,
                         const std::vector<rt::Arg>& hold_array) {
  // Only a text in the first element asks for the standing box; its items are written, not entered
  // as prompts, and its entry stays in the table so that a later WINDKILL under the same hold can
  // remove it.
  if (hold_array.empty() || !std::holds_alternative<std::string>(hold_array.front()))
    return double(POPMENU(items, shadow, color, hold));
  Box b = menu_box(items);
  WINDOW(b.top, b.left, b.bottom, b.right, shadow, color, hold);
  for (std::size_t i = 0; i < items.size(); ++i) s_.screen.say(b.top + 1 + int(i), b.left + 1, items[i]);
  return std::string();
}

std::optional<int> Toolkit::ret_val() const {
  if (waiting_menus_.empty()) return std::nullopt;
  return *waiting_menus_.back();
}

rt::Arg Toolkit::POPONE(const PopOneBox& b) {
  // The procedure's forms: six or seven arguments, eight with a delay, nine with clear.
  switch (b.then) {
    // The count passed on matters only to notices: 8 makes popone look at the delay, where a
    // number means wait for a key and a text means return the former colour.
    case PopOneThen::TakeAway: return popone(b.text, b.field, b.row, b.shadow, b.color, b.hold, 7, std::string(), true);
    case PopOneThen::Stand: return popone(b.text, b.field, b.row, b.shadow, b.color, b.hold, 9, std::string(), false);
    case PopOneThen::WaitForKey:
      return popone(b.text, b.field, b.row, b.shadow, b.color, b.hold, 8, b.seconds, true);
    case PopOneThen::StandGivingColor:
      return popone(b.text, b.field, b.row, b.shadow, b.color, b.hold, 8, std::string(), true);
  }
  return std::string();
}

rt::Arg Toolkit::popone(std::string_view text, const rt::Arg& field, int row, std::string_view shadow,
                        std::string_view color, std::string_view hold, int args, const rt::Arg& delay,
                        bool clear) {
  rt::Screen& screen = s_.screen;
  screen.show_cursor(false);
  int top = row, bottom = row + 2;
  std::string value;
  // A number is cut to its whole part and a negative one counts as 0, which leaves value empty and
  // makes the box a notice.
  if (const auto* n = std::get_if<double>(&field)) value.assign(std::size_t(std::max(0.0, *n)), ' ');
  else if (const auto* t = std::get_if<std::string>(&field)) value = *t;
  bool input = !value.empty();
  int t = int(value.size() + text.size());
  int left = (80 - t) / 2 - 2;
  // One blank stands inside each frame side, and one more between text and field. A 5-character
  // text with a 10-character field gives left 30, right 49, the text at column 32 and the field at
  // 38 to 47.
  int right = left + t + (input ? 4 : 3);
  WINDOW(top, left, bottom, right, shadow, color, hold);

  if (input) {
    // Esc ends the read as Enter would. The binding is for this read alone, so both the normal and
    // the throwing path remove it along with the pending field.
    s_.keyboard.bind(rt::key::kEsc, [this](const rt::HotKeyCall&) { FORCE_13(); });
    screen.show_cursor(true);
    screen.say(top + 1, left + 2, text);
    s_.reader.get(top + 1, left + 2 + int(text.size()) + 1, value);
    try {
      s_.reader.read("POPONE");
    } catch (...) {
      s_.reader.clear_gets();
      s_.keyboard.unbind(rt::key::kEsc);
      throw;
    }
    s_.reader.clear_gets();
    s_.keyboard.unbind(rt::key::kEsc);
    screen.show_cursor(false);
  } else {
    screen.say(top + 1, left + 2, text);
    if (args == 8) {
      if (const auto* seconds = std::get_if<double>(&delay)) {
        int k = s_.keyboard.inkey(*seconds);
        // Releasing without WINDKILL leaves the box on the screen and only forgets what it
        // covered.
        held_.release(hold);
        return double(k);
      }
      // Copied out first, since the release drops the entry that holds it.
      std::string before = held_.find(hold)->color;
      held_.release(hold);
      return before;
    }
  }
  if (clear) WINDKILL(top, left, bottom, right, hold);
  else held_.release(hold);
  return value;
}

// The key's code is discarded, so a key and a time-out look the same to the caller.
std::string Toolkit::PAUSE(double delay, std::string_view menu_color, std::string_view shadow) {
  s_.sound.tone(2000, 0.3);
  POPONE({.text = "Operation Successful... Press Any Key To Continue",
          .shadow = shadow,
          .color = menu_color,
          .hold = "error",
          .then = PopOneThen::WaitForKey,
          .seconds = delay});
  return "";
}

}  // namespace kelv::ui
