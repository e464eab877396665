// The program as a citizen of the host's terminal: refusals at start, an input that
// ends, TERM while the DOS shell runs, the attributes left behind, a terminal too small.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "e2e/program_fixture.hpp"
#include "support/cell_styles.hpp"

namespace kelv::test {
namespace {

using HostTerminalTest = ProgramTest;

// Signal 0 delivers nothing, so only the exit status of kill counts. The id goes into the command
// unquoted, which lets the shell drop the blanks ps pads it with. An empty id would leave kill
// without an operand, so it counts as no process.
bool process_exists(const std::string& pid) {
  return !pid.empty() && std::system(("kill -0 " + pid + " 2>/dev/null").c_str()) == 0;
}

TEST_F(HostTerminalTest, UnusableTerminalOrAdapterIsRefusedAtStart) {
  struct Case {
    const char* env;
    const char* message;
  } cases[] = {
      {"TERM=dumb", "kelv35: this terminal cannot place the cursor (TERM=dumb)"},
      {"KELV_ADAPTER=bogus", "kelv35: unknown KELV_ADAPTER=bogus; use mda, hercules, cga, ega or vga"},
  };
  for (const Case& c : cases) {
    // Each case gets its own session, so the STATUS= left by one case cannot satisfy the wait of
    // the next.
    TmuxSession session;
    session.start(folder.path().string(), std::string(c.env) + " ./kelv35", "echo STATUS=$?; sleep 30");
    ASSERT_TRUE(session.shows("STATUS=")) << c.env << "\n" << session.screen();
    EXPECT_NE(session.screen().find(c.message), std::string::npos) << session.screen();
    EXPECT_NE(session.screen().find("STATUS=1"), std::string::npos) << session.screen();
  }
}

// /dev/null reports end of input at the first read. The expected status 129 is 128 + 1, the
// shell's value for a process ended by SIGHUP.
TEST_F(HostTerminalTest, InputThatEndsEndsTheProgramAsAHangUpDoes) {
  tmux.start(folder.path().string(), "./kelv35 </dev/null", "echo STATUS=$?; sleep 30");
  ASSERT_TRUE(tmux.shows("STATUS=", 20)) << "still waiting for keys that never come:\n" << tmux.screen();
  EXPECT_NE(tmux.screen().find("STATUS=129"), std::string::npos) << tmux.screen();
}

TEST_F(HostTerminalTest, TermWhileTheShellRunsEndsProgramAndShellLeavingTheTerminalSane) {
  std::string script = folder.file("dosshell.sh");
  // exec lets bash take over the script's process, so the id read further down stays that of the
  // interactive shell. An interactive bash ignores SIGTERM, so its end takes more than that signal
  // being passed on.
  std::ofstream(script) << "#!/bin/sh\necho IN THE DOS SHELL\nexec bash --norc --noprofile -i\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  std::string modes = folder.file("stty.txt");
  // The modes are written before STATUS shows, so they are whole once it does.
  start_to_main_screen("", "COMSPEC=" + shell_quoted(script),
                       "status=$?; stty -a >" + modes + "; echo STATUS=$status; sleep 30");
  std::string program = program_pid();
  tmux.keys("Left Enter Down Enter");
  ASSERT_TRUE(tmux.shows("IN THE DOS SHELL")) << tmux.screen();
  ASSERT_TRUE(tmux.shows("bash-")) << "the shell takes the terminal and prompts:\n" << tmux.screen();
  // The child's id has to be read while the program lives: once the parent is gone the child gets
  // another one, and --ppid finds nothing.
  std::string shell = shell_output("ps -o pid= --ppid " + program);
  shell_output("kill -TERM " + program);
  // 143 is 128 + 15, SIGTERM's number. The command after the program saves $? first, because stty
  // would overwrite it.
  ASSERT_TRUE(tmux.shows("STATUS=143", 10)) << "the program stopped or went on:\n" << tmux.screen();
  EXPECT_FALSE(process_exists(program));
  shell = shell.substr(0, shell.find('\n'));
  // The shell may go a moment after the program, so its end is polled for up to ten seconds before
  // it is judged.
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       process_exists(shell) && std::chrono::steady_clock::now() < end;)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(process_exists(shell)) << "the DOS shell outlived the program";
  std::istringstream stty(shell_output("cat " + modes));
  // Splitting at blanks makes whole words of the flags. A switched-off flag reads -echo, which a
  // plain text search for echo would also accept.
  std::set<std::string> flags{std::istream_iterator<std::string>(stty), {}};
  for (const char* flag : {"icanon", "echo", "isig"}) EXPECT_TRUE(flags.count(flag)) << "no " << flag;
}

TEST_F(HostTerminalTest, AfterTheGoodbyeTheShellWritesInTheTerminalsOwnAttributes) {
  start_to_main_screen();
  quit();
  ASSERT_TRUE(tmux.shows("PROMPT")) << tmux.screen();
  std::vector<CellLook> looks = cell_looks(tmux.row(1, true));
  ASSERT_GE(looks.size(), 6u) << tmux.row(1, true);
  // The goodbye is on row 0, so row 1 starts with the six letters of PROMPT, and each must have
  // the default look.
  for (int c = 0; c < 6; ++c) EXPECT_EQ(looks[std::size_t(c)], CellLook{}) << "column " << c << ": " << tmux.row(1, true);
}

TEST_F(HostTerminalTest, TooSmallTerminalDropsKeysAsksAnXtermToGrowAndGivesTheSizeBack) {
  tmux.size(80, 24);
  std::string log = folder.file("typescript");
  // script records the raw output of the program in the log, so the escape sequences can be
  // searched for afterwards; the screen shows only their effect.
  tmux.start(folder.path().string(), "TERM=xterm-256color script -qfec ./kelv35 " + log, "echo PROMPT; sleep 30");
  ASSERT_TRUE(tmux.shows("Please enlarge the terminal to 80x25")) << tmux.screen();
  tmux.resize(80, 25);
  ASSERT_TRUE(tmux.press_until_shown("Space", kMainScreen)) << tmux.screen();
  tmux.resize(80, 24);
  ASSERT_TRUE(tmux.shows("Please enlarge the terminal to 80x25")) << tmux.screen();
  // These keys are sent while the terminal is too small. Had they been kept, they would open the
  // quit menu and leave the program once it grows again.
  quit();
  tmux.resize(80, 25);
  ASSERT_TRUE(tmux.shows(kMainScreen)) << "the keys typed unseen acted:\n" << tmux.screen();
  EXPECT_EQ(tmux.settled_screen().find("Resume"), std::string::npos) << "the quit menu opened unseen";
  quit();
  ASSERT_TRUE(tmux.shows("PROMPT")) << tmux.screen();
  std::ifstream in(log, std::ios::binary);
  std::string out{std::istreambuf_iterator<char>(in), {}};
  // In xterm's resize request the rows come before the columns: 8;25;80 asks for 25 rows of 80.
  std::size_t grow = out.find("\x1b[8;25;80t");
  EXPECT_NE(grow, std::string::npos) << "asked to grow to 80x25";
  // The search starts at the request to grow, so the old size has to come after it. If that
  // request is missing, the search starts at 0 and this check still gives its own answer.
  EXPECT_NE(out.find("\x1b[8;24;80t", grow == std::string::npos ? 0 : grow), std::string::npos)
      << "the size put back at exit";
}

// Without colour each light bar stays apart from the prompts beside it.
TEST_F(HostTerminalTest, WithoutColourEveryMenuBarStandsOut) {
  for (const char* env : {"NO_COLOR=1", "TERM=vt100"}) {
    SCOPED_TRACE(env);
    ProgramFolder program;
    TmuxSession session;
    session.start(program.path().string(), std::string(env) + " ./kelv35", "echo PROMPT; sleep 30");
    ASSERT_TRUE(session.press_until_shown("Space", kMainScreen)) << session.screen();
    // The look of the first character of `prompt` on the row that holds it.
    auto look_of = [&](const std::string& prompt) {
      std::istringstream rows(session.screen());
      std::string line;
      for (int r = 0; std::getline(rows, line); ++r) {
        std::size_t at = line.find(prompt);
        if (at == std::string::npos) continue;
        std::size_t col = 0;
        // find counts bytes, while looks are indexed by column. Counting only bytes that are not
        // UTF-8 continuation bytes gives the column for characters one cell wide: after one
        // three-byte frame character and three blanks, byte 6 is column 4.
        for (std::size_t i = 0; i < at; ++i) col += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
        std::vector<CellLook> looks = cell_looks(session.row(r, true));
        return col < looks.size() ? looks[col] : CellLook{};
      }
      // ADD_FAILURE does not leave the function, so a default look is still returned.
      ADD_FAILURE() << "no " << prompt << " on\n" << session.screen();
      return CellLook{};
    };
    auto bar_stands_out = [&](const std::string& lit, const std::string& beside, const char* menu) {
      CellLook bar = look_of(lit), other = look_of(beside);
      // With colour ruled out by the next check, the two looks can differ only in attributes.
      EXPECT_NE(bar, other) << menu;
      EXPECT_FALSE(bar.coloured() || other.coloured()) << menu;
    };
    bar_stands_out("Search Menu", "Code Menu", "the main menu bar");
    session.keys("Left Enter");
    ASSERT_TRUE(session.shows("Resume")) << session.screen();
    // The trailing blanks matter, because look_of takes the first row that matches: the menu bar's
    // Quit has just four blanks before the frame, so five pass over it and find the menu's entry.
    bar_stands_out("Quit     ", "Shell    ", "the quit menu");
    session.keys("Enter");
    EXPECT_TRUE(session.cut_notices_until("PROMPT", 0)) << "the program ends (nothing looked at after it)\n"
                                                        << session.screen();
  }
}

}  // namespace
}  // namespace kelv::test
