#pragma once
// A copy of the built program folder and a tmux session to run it in.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/tmux_session.hpp"

namespace kelv::test {

constexpr const char* kMainScreen = "For The Demanding Listener";

struct ProgramTest : ::testing::Test {
  void SetUp() override {
    if (!tmux_available()) GTEST_SKIP() << "tmux is not installed";
  }
  // Starts ./kelv35 with args and waits for the main screen; a key cuts the title short.
  // `after` runs once the program ended.
  void start_to_main_screen(const std::string& args = "", const std::string& env = "",
                            const std::string& after = "echo PROMPT; sleep 30") {
    tmux.start(folder.path().string(), env + " ./kelv35 " + args, after);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    tmux.keys("Space");
    ASSERT_TRUE(tmux.shows(kMainScreen, 30)) << tmux.screen();
  }
  void quit() { tmux.keys("Left Enter Enter"); }
  // Runs the copied kelvtool in the program folder; its exit status.
  int kelvtool(const std::string& args) {
    const std::string line = "cd " + shell_quoted(folder.path().string()) +
                             " && ASAN_OPTIONS=detect_leaks=0 ./kelvtool " + args + " >/dev/null 2>&1";
    return WEXITSTATUS(std::system(line.c_str()));
  }
  // The process id of the program, a child of the pane's shell ("" once it ended).
  std::string program_pid() {
    std::string pid = shell_output("ps -o pid= --ppid " + tmux.pane("#{pane_pid}"));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    while (!pid.empty() && pid.front() == ' ') pid.erase(0, 1);
    return pid;
  }

  ProgramFolder folder;
  TmuxSession tmux;
};

}  // namespace kelv::test
