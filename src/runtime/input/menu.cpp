/*
 * Shows prompts as they are added, then runs a highlight bar over them until a key picks one.
 * prompt fills a pending list that run takes over, so each run needs its prompts given anew.
 * choice is written before each wait and read back after a hot key.
 */
#include "runtime/input/menu.hpp"

#include <cctype>

#include "runtime/keyboard/key_codes.hpp"

namespace kelv::rt {

Menu::Menu(Screen& screen, Keyboard& keyboard, InputModes& modes)
    : screen_(screen), keyboard_(keyboard), modes_(modes) {}

void Menu::prompt(int row, int col, std::string text) {
  screen_.say(row, col, text);
  prompts_.push_back({row, col, std::move(text)});
}

void Menu::draw(const std::vector<Prompt>& prompts, int bar) const {
  const ColorSpec& c = screen_.color_spec();
  for (std::size_t i = 0; i < prompts.size(); ++i)
    screen_.say(prompts[i].row, prompts[i].col, prompts[i].text,
                int(i) + 1 == bar ? c.enhanced() : c.standard());
  // bar counts from 1 and must lie between 1 and prompts.size().
  const Prompt& p = prompts[std::size_t(bar - 1)];
  screen_.set_cursor(p.row, p.col);
}

int Menu::run(int& choice, std::string_view procedure, std::string_view variable) {
  // Taken out before the wait, so prompts added by a hot-key procedure start a list of their own
  // and leave this one alone.
  std::vector<Prompt> prompts = std::move(prompts_);
  prompts_.clear();
  int n = int(prompts.size());
  if (n == 0) return choice = 0;
  int bar = choice >= 1 && choice <= n ? choice : 1;
  Wait wait{std::string(procedure), std::string(variable), nullptr};
  for (;;) {
    choice = bar;
    draw(prompts, bar);
    int k = keyboard_.wait_key(wait);
    switch (k) {
      case key::kNone:  // a hot key ran: it may have moved the bar through choice
        if (choice >= 1 && choice <= n) bar = choice;
        continue;
      case key::kEnter: case key::kPgUp: case key::kPgDn: return choice = bar;
      case key::kEsc: return choice = 0;
      case key::kUp: case key::kLeft:
        bar = bar > 1 ? bar - 1 : modes_.wrap ? n : 1;
        continue;
      case key::kDown: case key::kRight:
        bar = bar < n ? bar + 1 : modes_.wrap ? 1 : n;
        continue;
      case key::kHome: bar = 1; continue;
      case key::kEnd: bar = n; continue;
      default: break;
    }
    if (k > 32 && k < 256) {
      for (int i = 0; i < n; ++i) {
        const std::string& t = prompts[std::size_t(i)].text;
        // The search starts at the first prompt, so of two with the same letter the lower-numbered
        // is chosen.
        if (!t.empty() && std::toupper(static_cast<unsigned char>(t[0])) == std::toupper(k)) {
          bar = i + 1;
          // The redraw at the top of the loop is not reached from here, so the chosen prompt is
          // lit before leaving.
          draw(prompts, bar);
          return choice = bar;
        }
      }
    }
  }
}

}  // namespace kelv::rt
