#pragma once
// The terminal for people, on ncursesw. It alone touches the host terminal: it sets the
// locale, starts curses, shows frames (code page 437 as Unicode, PC colours mapped to the
// terminal's, pictures as half blocks in the nearest colours the terminal has), decodes
// keys itself (a lone Esc after 25 ms), and puts the terminal back on every way out,
// fatal signals included; leaving normally (or for a child program) it leaves the last
// text frame on the terminal's normal screen, as a DOS screen would. A terminal larger
// than 80x25 shows the screen at the top left; a smaller one shows a notice until it is
// resized, drops the keys typed meanwhile, and an xterm is asked to grow. With NO_COLOR
// set, or on a terminal without colours, no colour is used. An input that ends or a
// line that hangs up ends the program (ProgramEnd), as a hang-up or TERM does. When the
// environment asks, it reports its key waits (key_wait_report.hpp).

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <curses.h>

#include "runtime/clock/clock.hpp"
#include "runtime/keyboard/key_decoder.hpp"
#include "runtime/terminal/key_wait_report.hpp"
#include "runtime/terminal/terminal.hpp"

namespace kelv::rt {

class NcursesTerminal : public Terminal {
 public:
  // Takes over the host terminal. Only one may exist at a time; raises a Misc error
  // when TERM names no terminal curses knows or one that cannot place the cursor.
  explicit NcursesTerminal(Clock& clock);
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  // Leaves curses mode as the destructor does, for a program that ends through exit();
  // installed with atexit.
  static void leave_at_exit();

  void present(const Frame& frame) override;
  std::optional<int> read_key(std::int64_t timeout_ms) override;
  void bell() override;
  void suspend() override;
  void resume() override;
  // True while a child program has the terminal.
  bool lent() const { return suspended_; }

 private:
  void draw();
  struct Look {
    char32_t ch = U' ';
    attr_t attrs = A_NORMAL;
    int pair = 0;
  };
  // How cell is drawn on this terminal.
  Look look(const Cell& cell, bool monochrome);
  void draw_text(const TextFrame& f);
  void leave_screen();
  void leave();
  void draw_pixels(const PixelFrame& p);
  int pair(int fg, int bg);
  int picture_colour(std::uint32_t rgb) const;
  bool fits() const;
  std::optional<std::uint8_t> byte_after_silence();
  void ask_for_size();
  void give_back_size();
  // The text shown, row by row, for the key wait report.
  std::vector<std::string> shown_rows();

  Clock& clock_;
  KeyDecoder decoder_;
  Frame last_ = BlankFrame{};
  bool colour_ = false;
  int colours_ = 0;
  bool suspended_ = false;
  bool utf8_ = true;  // the locale encodes UTF-8
  std::optional<std::pair<int, int>> asked_size_;  // rows and columns before asking to grow
  std::unique_ptr<KeyWaitReport> report_;
  std::uint64_t keys_read_ = 0;  // dropped ones too: they were typed
};

}  // namespace kelv::rt
