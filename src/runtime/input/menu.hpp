#pragma once
// Light-bar menus of prompts (@ ... PROMPT and MENU TO): the prompts stand in the
// standard colour, the bar in the enhanced one; the cursor keys move the bar (wrapping
// when the wrap switch is on), Enter, PgUp, PgDn or a prompt's first letter chooses,
// Esc gives 0.

#include <string>
#include <string_view>
#include <vector>

#include "runtime/input/input_modes.hpp"
#include "runtime/keyboard/keyboard.hpp"
#include "runtime/screen/screen.hpp"

namespace kelv::rt {

class Menu {
 public:
  Menu(Screen& screen, Keyboard& keyboard, InputModes& modes);
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  // @ row, col PROMPT text: shows the prompt and adds it to the pending menu.
  void prompt(int row, int col, std::string text);
  // MENU TO choice: runs the bar over the pending prompts, starting on prompt choice (the
  // first when out of range), and drops them. choice follows the bar while it moves, so
  // a hot-key procedure reads the highlighted number in it; it ends as the result: the
  // chosen number, or 0 on Esc or with no prompts. procedure and variable are what hot
  // keys are told.
  int run(int& choice, std::string_view procedure, std::string_view variable = "");

 private:
  struct Prompt {
    int row, col;
    std::string text;
  };
  void draw(const std::vector<Prompt>& prompts, int bar) const;

  Screen& screen_;
  Keyboard& keyboard_;
  InputModes& modes_;
  std::vector<Prompt> prompts_;
};

}  // namespace kelv::rt
