#pragma once
// ACHOICE: a pick list of texts in a rectangle, scrolling when there are more items than
// rows. The items stand in the standard colour, the bar in the enhanced one. Up and Down
// move the bar (no wrap), PgUp and PgDn move by a page, Home and End (and Ctrl-PgUp,
// Ctrl-PgDn) go to the first and last item, Ctrl-Home and Ctrl-End to the first and last
// item shown, a letter to the next item starting with it;
// Enter chooses; Esc, Left and Right give 0. The list stays drawn afterwards.

#include <string>
#include <string_view>
#include <vector>

#include "runtime/keyboard/keyboard.hpp"
#include "runtime/screen/screen.hpp"

namespace kelv::rt {

class PickList {
 public:
  PickList(Screen& screen, Keyboard& keyboard);

  // Runs the list over items in (top, left)-(bottom, right); returns the chosen item's
  // number (1-based), or 0. procedure is what hot keys are told is waiting.
  int run(int top, int left, int bottom, int right, const std::vector<std::string>& items,
          std::string_view procedure);

 private:
  Screen& screen_;
  Keyboard& keyboard_;
};

}  // namespace kelv::rt
