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
#include "support/tmux_session.hpp"

namespace {

using kelv::test::shell_output;
using kelv::test::TmuxSession;

TEST(TerminalTmux, FrameColourAndFunctionKeys) {
  if (!kelv::test::tmux_available()) GTEST_SKIP() << "tmux is not installed";
  kelv::test::TempDir dir;
  TmuxSession tmux;
  tmux.start(dir.path().string(), KELV_TERMINAL_DEMO);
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
  if (!kelv::test::tmux_available()) GTEST_SKIP() << "tmux is not installed";
  for (const char* quit : {"q", "x"}) {  // return from main, exit()
    kelv::test::TempDir dir;
    TmuxSession tmux;
    tmux.start(dir.path().string(), KELV_TERMINAL_DEMO, "echo PROMPT; sleep 10");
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
  if (!kelv::test::tmux_available()) GTEST_SKIP() << "tmux is not installed";
  kelv::test::TempDir dir;
  TmuxSession tmux;
  std::string modes = dir.file("stty.txt");
  tmux.start(dir.path().string(), KELV_TERMINAL_DEMO, "stty -a >" + modes);
  ASSERT_TRUE(tmux.shows("Ready")) << tmux.screen();
  std::string demo = shell_output("ps -o pid= --ppid " + tmux.pane("#{pane_pid}"));
  ASSERT_FALSE(demo.empty());
  // Abort, as an uncaught exception ends a program (TERM and INT end it through its waits).
  shell_output("kill -ABRT " + demo);
  for (int i = 0; i < 200 && tmux.pane("#{pane_dead}") != "1"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::istringstream stty(shell_output("cat " + modes));
  std::set<std::string> flags{std::istream_iterator<std::string>(stty), {}};
  for (const char* flag : {"icanon", "echo", "isig"})
    EXPECT_TRUE(flags.count(flag)) << "the terminal was left raw: no " << flag;
}

}  // namespace
