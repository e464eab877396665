#pragma once
// A program in a real terminal: a private tmux server (its own socket name) with one
// 80x25 pane, keys sent as a terminal sends them, and the screen read back as text or
// with its colour escapes. Tests skip when tmux is not installed. The program reports its
// key waits (key_wait_feed.hpp), and each key goes out only once the program waits for
// it, having read every key before: it keeps just one key typed ahead, and no guess of
// how long it takes holds on a loaded machine. So the command started is one of ours on
// the run time's terminal (the program, or a script that runs it), whose keys wait for
// its reports.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <unistd.h>

#include "support/key_wait_feed.hpp"
#include "support/temp_dir.hpp"

namespace kelv::test {

// The output of a shell command (stderr dropped).
inline std::string shell_output(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen((command + " 2>/dev/null").c_str(), "r")) {
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

inline bool tmux_available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// Single quotes for the shell, so a text passes through unchanged.
inline std::string shell_quoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class TmuxSession {
 public:
  // A server of its own, named after this process and a counter, so parallel tests
  // never meet.
  TmuxSession() {
    static int counter = 0;
    tmux_ = "tmux -u -f /dev/null -L kelv-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
  }
  ~TmuxSession() { shell_output(tmux_ + " kill-server"); }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // The pane's size for the next start (80x25 unless told).
  void size(int cols, int rows) {
    cols_ = cols;
    rows_ = rows;
  }
  // Resizes the running pane, as a person drags the window; a program that waits for a
  // key redraws and waits anew, and that is waited for.
  void resize(int cols, int rows) {
    const KeyWaitFeed::State before = feed_ ? feed_->now() : KeyWaitFeed::State{};
    shell_output(tmux_ + " resize-window -t kelv -x " + std::to_string(cols) + " -y " + std::to_string(rows));
    if (feed_ && before.ready)
      feed_->wait([&](const KeyWaitFeed::State& s) { return s.records != before.records; }, deadline(kPatience));
  }
  // Runs command (a shell command line) in folder in an 80x25 pane; then, when `after`
  // is given, that shell command, and the pane stays once everything ended. A session
  // started before ends first, so one test may run the program again.
  void start(const std::string& folder, const std::string& command, const std::string& after = "") {
    shell_output(tmux_ + " kill-session -t kelv");
    feed_.reset();
    feed_ = std::make_unique<KeyWaitFeed>(reports_.file("key-waits-" + std::to_string(++starts_)));
    sent_ = 0;
    std::string line = "cd " + shell_quoted(folder) + " && { env LANG=C.UTF-8 LC_ALL=C.UTF-8 ASAN_OPTIONS=detect_leaks=0 "
                       "TERM=tmux-256color KELV_KEY_WAIT_FD=9 " + command + "; } 9>" + shell_quoted(feed_->path());
    if (!after.empty()) line += "; " + after;
    shell_output(tmux_ + " new-session -d -x " + std::to_string(cols_) + " -y " + std::to_string(rows_) +
                 " -s kelv " + shell_quoted(line));
    shell_output(tmux_ + " set-option -t kelv remain-on-exit on");
  }
  // Keys by send-keys names ("Left Enter F10 Escape"), each once the program is ready for
  // it (or has lent the terminal to a child, or ended); returns once the screen shows
  // what the program made of them (settled_screen).
  void keys(const std::string& names) {
    std::size_t begin = 0;
    while (begin < names.size()) {
      std::size_t end = names.find(' ', begin);
      if (end == std::string::npos) end = names.size();
      if (end > begin) send_when_ready("send-keys -t kelv " + names.substr(begin, end - begin), 1);
      begin = end + 1;
    }
    settled_screen();
  }
  // A key as keys() sends it, but returns at once: for a test that looks at what the
  // program shows while it works on the key.
  void key_without_waiting(const std::string& name) { send_when_ready("send-keys -t kelv " + name, 1); }
  // Literal text, all at once (for a read, which takes a burst whole, or a child program
  // that reads a line), as keys() sends a key.
  void text(const std::string& literal) {
    const auto characters = std::count_if(literal.begin(), literal.end(),
                                          [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    send_when_ready("send-keys -t kelv -l " + shell_quoted(literal), std::uint64_t(characters));
    settled_screen();
  }
  // The screen once the program waits for a key, having read every key sent, and the
  // terminal shows what it drew then; the screen as it stands when the program is not
  // waiting for a key of its own (a child has the terminal, or it ended).
  std::string settled_screen() { return settle().second; }
  // The screen as 25 lines of text; with escapes, the colour escapes too.
  std::string screen(bool escapes = false) {
    return shell_output(tmux_ + " capture-pane -p " + (escapes ? "-e " : "") + "-t kelv");
  }
  // Row r of the screen (UTF-8, trailing blanks removed).
  std::string row(int r, bool escapes = false) {
    std::string all = screen(escapes);
    std::size_t begin = 0;
    for (int i = 0; i < r && begin != std::string::npos; ++i) {
      begin = all.find('\n', begin);
      if (begin != std::string::npos) ++begin;
    }
    if (begin == std::string::npos) return "";
    return all.substr(begin, all.find('\n', begin) - begin);
  }
  // A tmux format of the pane, such as "#{pane_dead}".
  std::string pane(const std::string& format) {
    std::string out = shell_output(tmux_ + " display-message -p -t kelv " + shell_quoted(format));
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  // Presses key at each of the program's key waits until the screen shows text; false
  // when the program stopped waiting for keys first.
  bool press_until_shown(const std::string& key, const std::string& text) {
    for (;;) {
      const auto [state, shown] = settle();
      if (shown.find(text) != std::string::npos) return true;
      if (!state.ready) return shows(text);
      keys(key);
    }
  }
  // Cuts each notice short with Space, as a person does, until the program shows text: a
  // wait with a time limit gets the key while `margin` seconds of it are left at least,
  // so that the key cannot come once it is over and land in the wait after it. False when
  // the program waits without a time limit and text is not shown.
  bool cut_notices_until(const std::string& text, double margin = 0.5) {
    // What the program drew, or for a picture what the terminal shows of it.
    auto drawn = [&](const KeyWaitFeed::State& state) {
      return state.rows.empty() ? screen().find(text) != std::string::npos
                                : std::any_of(state.rows.begin(), state.rows.end(),
                                              [&](const std::string& row) { return row.find(text) != std::string::npos; });
    };
    const KeyWaitFeed::State state = cut_notices_while([&](const KeyWaitFeed::State& s) { return !drawn(s); }, margin);
    return (!state.ready || drawn(state)) && shows(text);
  }
  // Cuts each notice short as cut_notices_until does, until the program waits without a
  // time limit; false when it stopped waiting for keys first.
  bool cut_notices(double margin = 0.5) {
    return cut_notices_while([](const KeyWaitFeed::State&) { return true; }, margin).ready;
  }
  // Looks at the screen until it shows text, up to seconds: again at each report of the
  // program and at least every 25 ms.
  bool shows(const std::string& text, double seconds = 20) {
    for (auto end = deadline(seconds); clock::now() < end;) {
      const std::uint64_t seen = feed_ ? feed_->now().records : 0;
      if (screen().find(text) != std::string::npos) return true;
      auto next = std::min(end, clock::now() + std::chrono::milliseconds(25));
      if (feed_) feed_->wait([&](const KeyWaitFeed::State& s) { return s.records != seen; }, next);
      else std::this_thread::sleep_for(next - clock::now());
    }
    return false;
  }

 private:
  using clock = std::chrono::steady_clock;
  // How long a program may take to get ready for a key, under the sanitizers on a
  // loaded machine, before a test goes on without it.
  static constexpr double kPatience = 60;
  static clock::time_point deadline(double seconds) {
    return clock::now() + std::chrono::milliseconds(long(seconds * 1000));
  }

  // Cuts the program's timed waits short with Space while go_on(state) holds: a wait gets
  // the key while `margin` seconds of it are left at least. The state once go_on failed,
  // the program waits without a time limit or it stopped waiting for keys.
  template <typename GoOn>
  KeyWaitFeed::State cut_notices_while(GoOn go_on, double margin) {
    for (;;) {
      const KeyWaitFeed::State state = await_program();
      if (!state.ready || state.limit_ms == 0 || !go_on(state)) return state;
      const auto left = state.at + std::chrono::milliseconds(state.limit_ms) - clock::now();
      if (left >= std::chrono::milliseconds(long(margin * 1000))) {
        keys("Space");
      } else {
        feed_->wait([&](const KeyWaitFeed::State& s) { return s.records != state.records; }, deadline(kPatience));
      }
    }
  }
  // The program's state once it waits for a key having read every key sent, and the
  // screen once the terminal shows what the program drew then (settled_screen).
  std::pair<KeyWaitFeed::State, std::string> settle() {
    KeyWaitFeed::State state = await_program();
    for (auto end = deadline(10);; state = feed_->now()) {
      std::string shown = screen();
      if (!state.ready || state.rows.empty() || shows_rows(shown, state.rows)) return {state, shown};
      if (clock::now() > end) {
        ADD_FAILURE() << "the terminal never showed what the program drew:\n" << shown;
        return {state, shown};
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the terminal is still drawing it
    }
  }
  // Waits until the program waits for a key having read every key sent, has lent the
  // terminal to a child, or ended.
  KeyWaitFeed::State await_program() {
    if (!feed_) return {};
    auto done = [this](const KeyWaitFeed::State& s) { return s.ended || s.lent || (s.ready && s.keys >= sent_); };
    KeyWaitFeed::State state = feed_->wait(done, deadline(kPatience));
    if (!done(state)) ADD_FAILURE() << "the program did not get ready for key " << sent_ + 1 << ":\n" << screen();
    return state;
  }
  // Runs a tmux command that types `keys` keys once the program is ready for them; keys
  // for a child or for no program at all are not the program's to read.
  void send_when_ready(const std::string& command, std::uint64_t keys) {
    const KeyWaitFeed::State state = await_program();
    shell_output(tmux_ + " " + command);
    if (state.ready) sent_ += keys;
  }
  // Whether the screen's first rows are the rows given (trailing blanks aside).
  static bool shows_rows(const std::string& shown, const std::vector<std::string>& rows) {
    std::size_t begin = 0;
    for (const std::string& row : rows) {
      if (begin > shown.size()) return false;
      std::size_t end = std::min(shown.find('\n', begin), shown.size());
      std::string line = shown.substr(begin, end - begin);
      line.erase(line.find_last_not_of(' ') + 1);
      if (line != row) return false;
      begin = end + 1;
    }
    return true;
  }

  std::string tmux_;
  int cols_ = 80, rows_ = 25;
  TempDir reports_;
  std::unique_ptr<KeyWaitFeed> feed_;  // the report of the program started last
  int starts_ = 0;
  std::uint64_t sent_ = 0;  // keys sent for the program to read
};

// A copy of the built program folder in a temporary folder: a complete installation. The
// programs, which nothing writes, are links to the built ones where the file system allows:
// a sanitized build's programs are a hundred megabytes.
class ProgramFolder {
 public:
  explicit ProgramFolder(const std::string& built = KELV_PROGRAM_DIR) {
    namespace fs = std::filesystem;
    for (const fs::directory_entry& entry : fs::directory_iterator(built)) {
      const fs::path to = dir_.path() / entry.path().filename();
      std::error_code not_linked;
      if (entry.is_regular_file() && (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none)
        fs::create_hard_link(entry.path(), to, not_linked);
      else
        not_linked = std::make_error_code(std::errc::not_supported);
      if (not_linked) fs::copy(entry.path(), to, fs::copy_options::recursive);
    }
  }
  const std::filesystem::path& path() const { return dir_.path(); }
  std::string file(const std::string& name) const { return dir_.file(name); }

 private:
  TempDir dir_;
};

}  // namespace kelv::test
