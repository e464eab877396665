// A tiny program for the terminal test: the real backend shows a framed window and
// echoes the code of every key until q (return from main) or x (exit()) is typed.
#include <cstdlib>
#include <string>

#include "runtime/clock/system_clock.hpp"
#include "runtime/input/input_modes.hpp"
#include "runtime/input/menu.hpp"
#include "runtime/input/reader.hpp"
#include "runtime/keyboard/keyboard.hpp"
#include "runtime/screen/screen.hpp"
#include "runtime/sound/sound.hpp"
#include "runtime/terminal/ncurses_terminal.hpp"
#include "ui/ui.hpp"

int main() {
  using namespace kelv;
  rt::SystemClock clock;
  rt::NcursesTerminal terminal(clock);
  rt::Screen screen(terminal);
  rt::Keyboard keyboard(terminal, clock);
  keyboard.set_before_wait([&] { screen.refresh(); });
  rt::InputModes modes;
  rt::Reader reader(screen, keyboard, modes);
  rt::Menu menu(screen, keyboard, modes);
  rt::Sound sound(clock, [&] { terminal.bell(); });
  ui::Toolkit ui({screen, keyboard, reader, menu, sound});

  ui.CLS();
  ui.WINDOW(2, 5, 8, 40, "N/N", "W+/B,GR+/N", "demo");
  screen.say(4, 8, "Terminal check \xB0\xB1\xB2");
  ui.MESSAGE(6, 8, "GR+/R", "Ready");
  std::string keys;
  for (int row = 12;; row = row < 20 ? row + 1 : 12) {
    int k = keyboard.inkey(0);
    if (k == 'q') break;
    if (k == 'x') std::exit(0);
    keys += std::to_string(k) + " ";
    ui.MESSAGE(11, 5, "W/N", "Keys: " + keys);
  }
  return 0;
}
