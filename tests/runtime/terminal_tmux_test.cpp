// The ncurses backend in a real terminal: a demo program under a private tmux server at
// 80x25 shows its frame, its colours and the codes of two function keys.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "support/temp_dir.hpp"

namespace {

std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen((command + " 2>/dev/null").c_str(), "r")) {
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

class TmuxSession {
 public:
  explicit TmuxSession(const std::string& socket) : tmux_("tmux -u -f /dev/null -S " + socket) {}
  ~TmuxSession() { run(tmux_ + " kill-server"); }
  // Runs program in the pane; then, when `after` is given, that shell command.
  void start(const std::string& program, const std::string& after = "") {
    std::string command = "env LANG=C.UTF-8 LC_ALL=C.UTF-8 ASAN_OPTIONS=detect_leaks=0 "
                          "TERM=tmux-256color " + program;
    command = after.empty() ? "exec " + command : command + "; " + after;
    run(tmux_ + " new-session -d -x 80 -y 25 -s demo '" + command + "'");
    run(tmux_ + " set-option -t demo remain-on-exit on");
  }
  // A tmux format of the pane, such as "#{pane_dead}".
  std::string pane(const std::string& format) {
    std::string out = run(tmux_ + " display-message -p -t demo '" + format + "'");
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  void keys(const std::string& names) { run(tmux_ + " send-keys -t demo " + names); }
  std::string screen(bool escapes = false) {
    return run(tmux_ + " capture-pane -p " + (escapes ? "-e " : "") + "-t demo");
  }
  // Polls the screen until it contains text (up to 10 s).
  bool shows(const std::string& text) {
    for (int i = 0; i < 200; ++i) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  std::string tmux_;
};

TEST(TerminalTmux, FrameColourAndFunctionKeys) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  kelv::test::TempDir dir;
  TmuxSession tmux(dir.file("socket"));
  tmux.start(KELV_TERMINAL_DEMO);
  ASSERT_TRUE(tmux.shows("Ready")) << tmux.screen();

  std::string text = tmux.screen();
  EXPECT_NE(text.find("╔═══"), std::string::npos) << text;
  EXPECT_NE(text.find("║  Terminal check ░▒▓"), std::string::npos) << text;
  EXPECT_NE(text.find("╚═══"), std::string::npos) << text;

  std::string coloured = tmux.screen(true);
  // W+/B: bright white on blue, which ANSI numbers 4 (CGA numbers it 1).
  bool blue = coloured.find("44m") != std::string::npos || coloured.find(";44") != std::string::npos ||
              coloured.find("48;5;4m") != std::string::npos;
  EXPECT_TRUE(blue) << coloured;

  tmux.keys("F2");
  ASSERT_TRUE(tmux.shows("Keys: -1")) << tmux.screen();
  tmux.keys("F10");
  ASSERT_TRUE(tmux.shows("Keys: -1 -9")) << tmux.screen();
  tmux.keys("Escape");
  EXPECT_TRUE(tmux.shows("Keys: -1 -9 27")) << "a lone Esc after its short delay";
  tmux.keys("q");
}

TEST(TerminalTmux, EveryWayOutLeavesTheLastScreen) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  for (const char* quit : {"q", "x"}) {  // return from main, exit()
    kelv::test::TempDir dir;
    TmuxSession tmux(dir.file("socket"));
    tmux.start(KELV_TERMINAL_DEMO, "echo PROMPT; sleep 10");
    ASSERT_TRUE(tmux.shows("Ready")) << tmux.screen();
    tmux.keys("F2");
    ASSERT_TRUE(tmux.shows("Keys: -1")) << tmux.screen();
    tmux.keys(quit);
    ASSERT_TRUE(tmux.shows("PROMPT")) << quit;
    std::string left = tmux.screen();
    EXPECT_NE(left.find("Keys: -1 PROMPT"), std::string::npos) << "the shell goes on at the cursor:\n" << left;
    EXPECT_NE(left.find("╚═══"), std::string::npos) << left;
  }
}

TEST(TerminalTmux, SignalPutsTheTerminalBack) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  kelv::test::TempDir dir;
  TmuxSession tmux(dir.file("socket"));
  std::string modes = dir.file("stty.txt");
  tmux.start(KELV_TERMINAL_DEMO, "stty -a >" + modes);
  ASSERT_TRUE(tmux.shows("Ready")) << tmux.screen();
  std::string demo = run("ps -o pid= --ppid " + tmux.pane("#{pane_pid}"));
  ASSERT_FALSE(demo.empty());
  // Abort, as an uncaught exception ends a program (curses itself catches TERM and INT).
  run("kill -ABRT " + demo);
  for (int i = 0; i < 200 && tmux.pane("#{pane_dead}") != "1"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::istringstream stty(run("cat " + modes));
  std::set<std::string> flags{std::istream_iterator<std::string>(stty), {}};
  for (const char* flag : {"icanon", "echo", "isig"})
    EXPECT_TRUE(flags.count(flag)) << "the terminal was left raw: no " << flag;
}

}  // namespace
