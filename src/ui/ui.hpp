#pragma once
// The screen toolkit every screen is drawn with: windows with frames and shadows that
// remember what they covered, clearing, centred text, messages, the pop-up menus and
// one-line boxes. The procedures keep their names and positional arguments; optional
// trailing arguments are overloads, and texts or numbers the callers may pass in one
// place are an rt::Arg. POPONE, whose forms did different things, takes named
// arguments instead. The toolkit checks nothing: callers keep rectangles on the screen.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/input/menu.hpp"
#include "runtime/input/reader.hpp"
#include "runtime/keyboard/keyboard.hpp"
#include "runtime/screen/screen.hpp"
#include "runtime/sound/sound.hpp"
#include "runtime/value/arg.hpp"
#include "ui/held_windows.hpp"

namespace kelv::ui {

// What becomes of a POPONE box once it has done, and what POPONE returns.
enum class PopOneThen {
  // The box is taken away: the field's value at full width, "" for a notice.
  TakeAway,
  // The box stays standing in its colour, its entry released: the value, "" for a notice.
  Stand,
  // A notice stands and waits `seconds` for a key (0: until one comes): the key's code,
  // 0 on time-out. An input box is taken away, as with TakeAway.
  WaitForKey,
  // A notice stands and POPONE returns at once the colour string in force before the
  // box. An input box is taken away, as with TakeAway.
  StandGivingColor,
};

// POPONE's arguments by name. The box is centred on `row` and framed under `hold`.
struct PopOneBox {
  std::string_view text;
  // A number n: an input field of n blanks; a non-empty text: a field that starts with
  // it; anything else: a notice.
  rt::Arg field = std::string();
  int row = 9;
  std::string_view shadow;
  std::string_view color;
  std::string_view hold;
  PopOneThen then = PopOneThen::TakeAway;
  double seconds = 0;  // for WaitForKey
};

struct Services {
  rt::Screen& screen;
  rt::Keyboard& keyboard;
  rt::Reader& reader;
  rt::Menu& menu;
  rt::Sound& sound;
};

class Toolkit {
 public:
  explicit Toolkit(Services services);
  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;

  // Saves what (top, left)-(bottom, right) covers (with the shadow strip when shadow is
  // not ""), clears the shadow in shadow, clears the window in color and frames it with
  // a double line; color stays in force. The entry goes under hold. Returns "".
  std::string WINDOW(int top, int left, int bottom, int right, std::string_view shadow,
                     std::string_view color, std::string_view hold);
  // Puts back the colour and the cells the window of hold covered and drops its entry.
  // The coordinates are the ones it was opened with; nothing happens without an entry.
  void WINDKILL(int top, int left, int bottom, int right, std::string_view hold);

  // Clears the whole screen and drops the pending input fields; returns TEMPCOLOR.
  std::string CLS();
  // Clears the rectangle in the colour in force; returns TEMPCOLOR.
  std::string CLS(int top, int left, int bottom, int right);
  // Makes color the colour in force, clears the rectangle and returns the colour string
  // it replaced, which also goes to TEMPCOLOR.
  std::string CLS(int top, int left, int bottom, int right, std::string_view color);

  // Writes text unchanged from column INT((80 - length of trimmed text) / 2) of row, in
  // the colour in force. Returns true.
  bool CENTER(int row, std::string_view text);
  // The column CENTER writes text from, for output that is not the screen's (a page).
  static int center_column(std::string_view text);
  // Writes text at (row, col) in color, then puts the colour in force back. Returns true.
  bool MESSAGE(int row, int col, std::string_view color, std::string_view text);
  // Empties the keyboard buffer and puts Enter in it (a hot key that turns Esc into
  // Enter). Returns "".
  std::string FORCE_13();
  // The length of the longest text in array (other elements skipped); 0 with none.
  static int LONG(const std::vector<rt::Arg>& array);
  // Tone 2000 Hz for 0.3 ticks and the standing notice "Operation Successful... Press
  // Any Key To Continue" at row 9 under "error", waiting delay seconds for a key (0: until
  // one comes). menu_color and shadow are MENUCOLOR and SHADOW. Returns "".
  std::string PAUSE(double delay, std::string_view menu_color, std::string_view shadow);

  // The light-bar menu of items, centred and framed under hold; returns the chosen
  // number or 0 on Esc (also left in VALUE), with the screen and colour as before.
  int POPMENU(const std::vector<std::string>& items, std::string_view shadow,
              std::string_view color, std::string_view hold);
  // With a hold array whose first element is a text: the items as a message box left
  // standing (entry, screen and colour), returning "" at once. Other arrays: a menu.
  rt::Arg POPMENU(const std::vector<std::string>& items, std::string_view shadow,
                  std::string_view color, std::string_view hold, const std::vector<rt::Arg>& hold_array);

  // The one-line box at `box.row`: a prompt with an input field, or a notice.
  rt::Arg POPONE(const PopOneBox& box);

  // TEMPCOLOR: the colour string replaced by the last CLS that named a colour.
  const std::string& tempcolor() const { return tempcolor_; }
  // VALUE: the result of the last POPMENU menu.
  double value() const { return value_; }
  void set_value(double v) { value_ = v; }
  // RET_VAL: the highlighted item while a POPMENU menu waits (hot keys read it).
  std::optional<int> ret_val() const;
  const HeldWindows& held() const { return held_; }

 private:
  struct Box {
    int top, left, bottom, right;
  };
  rt::Arg popone(std::string_view text, const rt::Arg& field, int row, std::string_view shadow,
                 std::string_view color, std::string_view hold, int args, const rt::Arg& delay,
                 bool clear);
  Box menu_box(const std::vector<std::string>& items) const;

  Services s_;
  HeldWindows held_;
  std::string tempcolor_;
  double value_ = 0;
  std::vector<int*> waiting_menus_;
};

}  // namespace kelv::ui
