#include "runtime/terminal/ncurses_terminal.hpp"

#include <algorithm>
#include <clocale>
#include <langinfo.h>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <string>

#include <poll.h>
#include <unistd.h>

#include <curses.h>

#include "runtime/error/error.hpp"
#include "runtime/screen/cp437.hpp"
#include "runtime/terminal/half_blocks.hpp"
#include "runtime/terminal/terminal_colors.hpp"
#include "runtime/terminal/termination.hpp"
#include "runtime/terminal/terminfo_output.hpp"

namespace kelv::rt {
namespace {

constexpr int kEscDelayMs = 25;
// The terminal in curses mode, if any: the one piece of global state, because signal
// handlers and exit() must find it.
NcursesTerminal* g_active = nullptr;

// While a child program has the terminal, it is the child's to restore: touching it
// from the background would stop this program.
void restore_terminal() {
  if (g_active) {
    bool lent = g_active->lent();
    g_active = nullptr;
    if (!lent) endwin();
  }
}

extern "C" void on_fatal_signal(int sig) {
  restore_terminal();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void install_signal_handlers() {
  for (int sig : {SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE}) std::signal(sig, on_fatal_signal);
  install_termination_handlers();
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit(NcursesTerminal::leave_at_exit);
  }
}

bool has_capability(const char* name) {
  const char* v = tigetstr(name);
  return v && v != reinterpret_cast<char*>(-1);  // NOLINT(performance-no-int-to-ptr): terminfo's "not a string"
}

// Without a UTF-8 locale the line and block characters go out as the terminal's own
// line drawing (double lines as single: few line-drawing sets have them); other
// characters beyond ASCII as '?'.
const cchar_t* line_drawing(char32_t ch) {
  switch (ch) {
    case U'\u250C': case U'\u2552': case U'\u2553': case U'\u2554': return WACS_ULCORNER;
    case U'\u2510': case U'\u2555': case U'\u2556': case U'\u2557': return WACS_URCORNER;
    case U'\u2514': case U'\u2558': case U'\u2559': case U'\u255A': return WACS_LLCORNER;
    case U'\u2518': case U'\u255B': case U'\u255C': case U'\u255D': return WACS_LRCORNER;
    case U'\u2500': case U'\u2550': return WACS_HLINE;
    case U'\u2502': case U'\u2551': return WACS_VLINE;
    case U'\u251C': case U'\u255E': case U'\u255F': case U'\u2560': return WACS_LTEE;
    case U'\u2524': case U'\u2561': case U'\u2562': case U'\u2563': return WACS_RTEE;
    case U'\u252C': case U'\u2564': case U'\u2565': case U'\u2566': return WACS_TTEE;
    case U'\u2534': case U'\u2567': case U'\u2568': case U'\u2569': return WACS_BTEE;
    case U'\u253C': case U'\u256A': case U'\u256B': case U'\u256C': return WACS_PLUS;
    case U'\u2591': case U'\u2592': return WACS_CKBOARD;
    case U'\u2593': return WACS_BOARD;
    case U'\u2588': case U'\u2580': case U'\u2584': case U'\u258C': case U'\u2590': return WACS_BLOCK;
    default: return nullptr;
  }
}

void put_char(int row, int col, char32_t ch, attr_t attrs, int pair, bool utf8) {
  cchar_t cc;
  if (!utf8 && ch >= 0x80) {
    if (const cchar_t* line = line_drawing(ch)) {
      wchar_t w[CCHARW_MAX + 1] = {};
      attr_t line_attrs = 0;
      short unused = 0;
      getcchar(line, w, &line_attrs, &unused, nullptr);
      setcchar(&cc, w, attrs | line_attrs, 0, &pair);
      mvadd_wch(row, col, &cc);
      return;
    }
    ch = U'?';
  }
  wchar_t w[2] = {wchar_t(ch), 0};
  setcchar(&cc, w, attrs, 0, &pair);
  mvadd_wch(row, col, &cc);
}

}  // namespace

NcursesTerminal::NcursesTerminal(Clock& clock) : clock_(clock) {
  std::setlocale(LC_ALL, "");
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  if (g_active) raise({ErrorKind::Misc, "the terminal is already in use", "TERMINAL", {}});
  const char* env_term = std::getenv("TERM");
  std::string term = env_term ? env_term : "";
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (!screen)
    raise({ErrorKind::Misc, "cannot drive this terminal (TERM=" + term + "); set TERM to the terminal's type",
           "TERMINAL", {term}});
  if (!has_capability("cup")) {
    endwin();
    delscreen(screen);
    raise({ErrorKind::Misc,
           "this terminal cannot place the cursor (TERM=" + term + "); set TERM to the terminal's type",
           "TERMINAL", {term}});
  }
  g_active = this;
  install_signal_handlers();
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  const char* no_color = std::getenv("NO_COLOR");
  if (has_colors() && !(no_color && *no_color)) {
    start_color();
    colour_ = true;
    colours_ = COLORS;
  }
  curs_set(0);
  if (!fits() && term.rfind("xterm", 0) == 0) ask_for_size();
  report_ = KeyWaitReport::from_environment();
}

NcursesTerminal::~NcursesTerminal() { leave(); }

void NcursesTerminal::leave() {
  if (g_active != this) return;
  if (!suspended_) {
    leave_screen();
    give_back_size();
  }
  g_active = nullptr;
}

// An xterm grows to the screen's size on the window-size control sequence (never
// shrinking a side that is large enough); the size it had goes back at exit.
void NcursesTerminal::ask_for_size() {
  asked_size_ = {LINES, COLS};
  std::fprintf(stdout, "\x1b[8;%d;%dt", std::max(LINES, kScreenRows), std::max(COLS, kScreenCols));
  std::fflush(stdout);
}

void NcursesTerminal::give_back_size() {
  if (!asked_size_) return;
  std::fprintf(stdout, "\x1b[8;%d;%dt", asked_size_->first, asked_size_->second);
  std::fflush(stdout);
  asked_size_.reset();
}

void NcursesTerminal::leave_at_exit() {
  if (NcursesTerminal* t = g_active) t->leave();
}

bool NcursesTerminal::fits() const { return LINES >= kScreenRows && COLS >= kScreenCols; }

int NcursesTerminal::pair(int fg, int bg) {
  int p = alloc_pair(fg, bg);
  return p < 0 ? 0 : p;
}

int NcursesTerminal::picture_colour(std::uint32_t rgb) const {
  if (colours_ >= 0x1000000) return int(rgb);
  if (colours_ >= 256) return nearest_256(rgb);
  return nearest_ansi(rgb, colours_ >= 16 ? 16 : 8);
}

void NcursesTerminal::present(const Frame& frame) {
  last_ = frame;
  if (!suspended_) draw();
}

void NcursesTerminal::draw() {
  erase();
  if (!fits()) {
    curs_set(0);
    const char* notice = "Please enlarge the terminal to 80x25";
    mvaddnstr(0, 0, notice, COLS);
  } else if (const auto* text = std::get_if<TextFrame>(&last_)) {
    draw_text(*text);
  } else if (const auto* pixels = std::get_if<PixelFrame>(&last_)) {
    draw_pixels(*pixels);
  } else {
    curs_set(0);
  }
  refresh();
}

NcursesTerminal::Look NcursesTerminal::look(const Cell& cell, bool monochrome) {
  StyleMode mode = monochrome ? StyleMode::Monochrome : colour_ ? StyleMode::Colour : StyleMode::NoColour;
  CellStyle s = cell_style(cell.attr, mode);
  Look l;
  if (mode == StyleMode::Colour) {
    int fg = s.fg, bg = s.bg;
    if (colours_ < 16) {
      if (fg & 8) l.attrs |= A_BOLD;
      fg &= 7;
      bg &= 7;
    }
    l.pair = pair(fg, bg);
  }
  if (s.bold) l.attrs |= A_BOLD;
  if (s.underline) l.attrs |= A_UNDERLINE;
  if (s.reverse) l.attrs |= A_REVERSE;
  if (s.blink) l.attrs |= A_BLINK;
  l.ch = s.invisible ? U' ' : cp437::to_unicode(cell.ch);
  return l;
}

void NcursesTerminal::draw_text(const TextFrame& f) {
  for (int r = 0; r < kScreenRows; ++r)
    for (int c = 0; c < kScreenCols; ++c) {
      Look l = look(f.at(r, c), f.monochrome);
      put_char(r, c, l.ch, l.attrs, l.pair, utf8_);
    }
  curs_set(f.cursor_visible ? 1 : 0);
  move(f.cursor_row, f.cursor_col);
}

// As a DOS screen does, the last text frame stays on the terminal's normal screen when
// the program leaves it, with the cursor where the frame had it.
void NcursesTerminal::leave_screen() {
  endwin();
  const auto* f = std::get_if<TextFrame>(&last_);
  auto cap = [](const char* name) -> const char* {
    const char* v = tigetstr(name);
    return v == reinterpret_cast<char*>(-1) ? nullptr : v;  // NOLINT(performance-no-int-to-ptr): as above
  };
  const char* cup = cap("cup");
  if (!f || !fits() || !cup) return;
  put_capability(cap("clear"));
  bool last_cell_scrolls = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  for (int r = 0; r < kScreenRows; ++r) {
    put_capability(tiparm(cup, r, 0));
    for (int c = 0; c < kScreenCols; ++c) {
      if (last_cell_scrolls && r == kScreenRows - 1 && c == kScreenCols - 1) break;
      Look l = look(f->at(r, c), f->monochrome);
      vid_puts(l.attrs, 0, &l.pair, std::putchar);
      std::string ch;
      if (utf8_) cp437::append_utf8(ch, l.ch);
      else ch = l.ch < 0x80 ? char(l.ch) : '#';
      std::fputs(ch.c_str(), stdout);
    }
  }
  // Whatever writes next (the shell, a child) writes in the terminal's own attributes and
  // colours, not in the last cell's.
  vid_puts(A_NORMAL, 0, nullptr, std::putchar);
  put_capability(cap("sgr0"));
  put_capability(cap("op"));
  put_capability(tiparm(cup, f->cursor_row, f->cursor_col));
  put_capability(cap("cnorm"));
  std::fflush(stdout);
}

void NcursesTerminal::draw_pixels(const PixelFrame& p) {
  curs_set(0);
  auto cells = half_blocks(p, COLS, LINES);
  for (int r = 0; r < LINES; ++r)
    for (int c = 0; c < COLS; ++c) {
      const HalfBlock& hb = cells[std::size_t(r * COLS + c)];
      if (colour_) {
        put_char(r, c, U'\u2580', A_NORMAL, pair(picture_colour(hb.top), picture_colour(hb.bottom)), utf8_);
      } else {
        put_char(r, c, U' ', A_NORMAL, 0, utf8_);
      }
    }
}

// A key typed while the notice to enlarge the terminal stands is dropped: the user
// cannot see what it would act on.
std::optional<int> NcursesTerminal::read_key(std::int64_t timeout_ms) {
  std::int64_t deadline = clock_.now_ms() + (timeout_ms > 0 ? timeout_ms : 0);
  bool reported = false;
  for (;;) {
    end_if_asked();
    if (decoder_.has_key()) {
      int key = decoder_.next_key();
      ++keys_read_;
      if (fits()) return key;
      reported = false;  // the wait goes on past a dropped key
      continue;
    }
    int wait;
    if (decoder_.pending()) wait = kEscDelayMs;
    else if (timeout_ms < 0) wait = -1;
    else wait = int(std::clamp<std::int64_t>(deadline - clock_.now_ms(), 0, 1 << 30));
    // Only a wait that may block reports: a look for typed-ahead keys is no wait.
    if (report_ && !reported && timeout_ms != 0 && !decoder_.pending()) {
      report_->ready(keys_read_, timeout_ms, shown_rows());
      reported = true;
    }
    timeout(wait);
    int ch = getch();
    if (ch == ERR) {
      end_if_asked();
      if (std::optional<std::uint8_t> byte = byte_after_silence()) {
        decoder_.feed(*byte);
        continue;
      }
      if (decoder_.pending()) {
        decoder_.flush();
        continue;
      }
      if (timeout_ms >= 0 && clock_.now_ms() >= deadline) return std::nullopt;
      continue;
    }
    if (ch == KEY_RESIZE) {
      draw();
      reported = false;  // the screen changed
      continue;
    }
    if (ch >= 0 && ch < 256) decoder_.feed(std::uint8_t(ch));
  }
}

// curses answers "no key" alike for a wait that ran out, an input that ended and a line
// that hung up; the input itself tells them apart. A byte that came just after the wait
// is taken here.
std::optional<std::uint8_t> NcursesTerminal::byte_after_silence() {
  pollfd in{STDIN_FILENO, POLLIN, 0};
  if (::poll(&in, 1, 0) <= 0) return std::nullopt;
  if (in.revents & POLLIN) {
    unsigned char byte = 0;
    ssize_t got = ::read(STDIN_FILENO, &byte, 1);
    if (got == 1) return byte;
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return std::nullopt;
    end_for_lost_terminal();
  }
  if (in.revents & (POLLHUP | POLLERR | POLLNVAL)) end_for_lost_terminal();
  return std::nullopt;
}

void NcursesTerminal::bell() { beep(); }

void NcursesTerminal::suspend() {
  if (suspended_) return;
  suspended_ = true;
  def_prog_mode();
  leave_screen();
  if (report_) report_->lent();
}

// Once the program is asked to end while a child has the terminal, the terminal stays
// the child's to put back.
void NcursesTerminal::resume() {
  if (!suspended_ || termination_signal()) return;
  suspended_ = false;
  reset_prog_mode();
  clearok(stdscr, TRUE);
  draw();
  if (report_) report_->back();
}

std::vector<std::string> NcursesTerminal::shown_rows() {
  std::vector<std::string> rows;
  const auto* f = std::get_if<TextFrame>(&last_);
  if (!f || !fits() || !utf8_) return rows;
  for (int r = 0; r < kScreenRows; ++r) {
    std::string row;
    for (int c = 0; c < kScreenCols; ++c) cp437::append_utf8(row, look(f->at(r, c), f->monochrome).ch);
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace kelv::rt
