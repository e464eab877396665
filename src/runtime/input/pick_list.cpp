/*
 * Runs a highlight bar over a scrolling window of texts until one is chosen or the list is left.
 * Each pass moves first, the top item shown, to where cur is visible, redraws all rows, then
 * waits; keys just change these two, counted from 0.
 */
#include "runtime/input/pick_list.hpp"

#include <algorithm>
#include <cctype>

#include "runtime/keyboard/key_codes.hpp"

namespace kelv::rt {

PickList::PickList(Screen& screen, Keyboard& keyboard) : screen_(screen), keyboard_(keyboard) {}

int PickList::run(int top, int left, int bottom, int right, const std::vector<std::string>& items,
                  std::string_view procedure) {
  int n = int(items.size());
  int rows = bottom - top + 1, width = right - left + 1;
  if (n == 0 || rows <= 0 || width <= 0) return 0;
  int cur = 0, first = 0;
  Wait wait{std::string(procedure), "", nullptr};
  const ColorSpec& colour = screen_.color_spec();
  for (;;) {
    if (cur < first) first = cur;
    if (cur >= first + rows) first = cur - rows + 1;
    for (int r = 0; r < rows; ++r) {
      int i = first + r;
      std::string text = i < n ? items[std::size_t(i)] : "";
      // Cuts long items and pads short ones, so each row covers what stood there before.
      text.resize(std::size_t(width), ' ');
      screen_.say(top + r, left, text, i == cur ? colour.enhanced() : colour.standard());
    }
    screen_.set_cursor(top + cur - first, left);
    int k = keyboard_.wait_key(wait);
    switch (k) {
      case key::kNone: break;
      case key::kEnter: return cur + 1;
      case key::kEsc: case key::kLeft: case key::kRight: return 0;
      case key::kUp: cur = std::max(0, cur - 1); break;
      case key::kDown: cur = std::min(n - 1, cur + 1); break;
      case key::kPgUp:
        cur = std::max(0, cur - rows);
        first = std::max(0, first - rows);
        break;
      case key::kPgDn:
        cur = std::min(n - 1, cur + rows);
        // The window stops with the last item on the bottom row: with 12 items, 5 rows and first 5
        // it goes to 7, not 10.
        first = std::min(std::max(0, n - rows), first + rows);
        break;
      case key::kCtrlHome: cur = first; break;  // the first and last rows shown
      case key::kCtrlEnd: cur = std::min(n - 1, first + rows - 1); break;
      case key::kHome: case key::kCtrlPgUp: cur = 0; break;
      case key::kEnd: case key::kCtrlPgDn: cur = n - 1; break;
      default:
        if (k > 32 && k < 256) {
          for (int step = 1; step <= n; ++step) {
            // Starts after the bar and comes to the bar's own item last, so the same letter again
            // goes on to the next match: with 5 items and cur 3 the order is 4, 0, 1, 2, 3.
            int i = (cur + step) % n;
            const std::string& t = items[std::size_t(i)];
            if (!t.empty() && std::toupper(static_cast<unsigned char>(t[0])) == std::toupper(k)) {
              cur = i;
              break;
            }
          }
        }
    }
  }
}

}  // namespace kelv::rt
