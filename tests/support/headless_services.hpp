#pragma once
// The screen, keyboard and input services over a headless terminal and a virtual clock,
// wired as the program wires them: the screen shows itself before every key wait.

#include <string>
#include <vector>

#include "runtime/clock/virtual_clock.hpp"
#include "runtime/input/input_modes.hpp"
#include "runtime/input/menu.hpp"
#include "runtime/input/pick_list.hpp"
#include "runtime/input/reader.hpp"
#include "runtime/keyboard/keyboard.hpp"
#include "runtime/screen/screen.hpp"
#include "runtime/sound/sound.hpp"
#include "runtime/terminal/headless_terminal.hpp"

namespace kelv::test {

struct HeadlessServices {
  rt::VirtualClock clock;
  rt::HeadlessTerminal terminal{clock};
  rt::Screen screen{terminal};
  rt::Keyboard keyboard{terminal, clock};
  rt::InputModes modes;
  rt::Reader reader{screen, keyboard, modes};
  rt::Menu menu{screen, keyboard, modes};
  rt::PickList picks{screen, keyboard};
  rt::Sound sound{clock, [this] { terminal.bell(); }};

  HeadlessServices() {
    keyboard.set_before_wait([this] { screen.refresh(); });
    modes.confirm = true;  // the program's start-up switches
    modes.wrap = true;
  }

  // The text of row `row` from column `col`, `count` cells (UTF-8).
  std::string text(int row, int col, int count) const {
    std::string line = screen.row_text(row);
    std::string out;
    int column = 0;
    for (std::size_t i = 0; i < line.size();) {
      std::size_t len = 1;
      auto c = static_cast<unsigned char>(line[i]);
      if (c >= 0xF0) len = 4;
      else if (c >= 0xE0) len = 3;
      else if (c >= 0xC0) len = 2;
      if (column >= col && column < col + count) out += line.substr(i, len);
      i += len;
      ++column;
    }
    return out;
  }
  std::uint8_t attr(int row, int col) const { return screen.at(row, col).attr; }
  std::uint8_t ch(int row, int col) const { return screen.at(row, col).ch; }
};

}  // namespace kelv::test
