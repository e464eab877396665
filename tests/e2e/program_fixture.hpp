#pragma once
// A copy of the built program folder and a tmux session to run it in.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tables/frequency_layout.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/table/work_area.hpp"
#include "support/tmux_session.hpp"

namespace kelv::test {

constexpr const char* kMainScreen = "For The Demanding Listener";

struct ProgramTest : ::testing::Test {
  void SetUp() override {
    if (!tmux_available()) GTEST_SKIP() << "tmux is not installed";
  }
  // Starts ./kelv35 with args and waits for the main screen; a key cuts the title and
  // each notice on the way short. `after` runs once the program ended.
  void start_to_main_screen(const std::string& args = "", const std::string& env = "",
                            const std::string& after = "echo PROMPT; sleep 30") {
    tmux.start(folder.path().string(), env + " ./kelv35 " + args, after);
    ASSERT_TRUE(tmux.press_until_shown("Space", kMainScreen)) << tmux.screen();
  }
  void quit() { tmux.keys("Left Enter Enter"); }
  // Waits until the program ended and the shell after it says PROMPT, each timed wait on
  // the way cut short, the pause before the goodbye too. For a test that then looks at the
  // files, not at the terminal: a key that comes once the program reads no more keys
  // shows as a blank there.
  bool ended_in_a_hurry() { return tmux.cut_notices_until("PROMPT", 0); }
  // Types text one key at a time, as a person does.
  void type(const std::string& text) {
    for (char c : text) tmux.keys(c == ' ' ? std::string("Space") : shell_quoted(std::string(1, c)));
  }
  // The screen once the program took the last key and waits for the next.
  std::string settled() { return tmux.settled_screen(); }
  // KELV.MDF in the program folder (its data directory) holding these records, each with
  // VERSION "3.50" and the fields named; the indexes are built at start.
  using Record = std::map<std::string, std::string>;
  void make_table(const std::vector<Record>& records) {
    rt::WorkArea area('D');
    area.create(rt::io::host_file_system(), folder.file("KELV.MDF"), data::frequency_fields());
    for (const Record& r : records) {
      area.append_blank();
      area.replace(std::size_t(area.field_index("VERSION")), data::kCurrentVersion);
      for (const auto& [name, value] : r) area.replace(std::size_t(area.field_index(name)), value);
    }
  }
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
