// The built program in a real terminal: the main screen, quitting, the DOS shell, a bad
// settings file and the monochrome word.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "e2e/program_fixture.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/memvar/memory_file.hpp"

namespace kelv::test {
namespace {

TEST_F(ProgramTest, MainScreenHasItsMenuBarBannerBoxAndStatusLine) {
  start_to_main_screen();
  EXPECT_EQ(tmux.row(1), "║   Search Menu      Code Menu        Print Menu       File Menu       Quit    ║");
  EXPECT_NE(tmux.row(11).find("║    Radio Frequency Database    ║"), std::string::npos) << tmux.screen();
  std::string status = tmux.row(23);
  std::smatch m;
  // The first group takes the digits of the byte count and the second the blanks after the word
  // Bytes; the check below needs both lengths.
  ASSERT_TRUE(std::regex_match(status, m, std::regex("║  ([0-9]+) Bytes( +)Kelvara! Pro v3\\.55 +KELV\\.MDF  ║")))
      << status;
  // The frame and two blanks take 3 columns and " Bytes" takes 6, so the padding must shrink as
  // the number grows: 9 digits need 13 blanks, 3 + 9 + 6 + 13 = 31.
  EXPECT_EQ(3 + m[1].length() + 6 + m[2].length(), 31) << "the banner is centred at column 31";
  quit();
}

TEST_F(ProgramTest, QuitLeavesTheGoodbyeAndTheShellPromptBelowIt) {
  start_to_main_screen();
  quit();
  // The wait presses no keys, since one arriving after the program stopped reading would show as a
  // blank and spoil the exact rows below.
  ASSERT_TRUE(tmux.shows("PROMPT")) << tmux.screen();
  EXPECT_EQ(tmux.row(0), "Thank You For Using Kelvara!");
  EXPECT_EQ(tmux.row(1), "PROMPT");
}

TEST_F(ProgramTest, DosShellRunsComspecAndComesBackToTheMainScreen) {
  std::string script = folder.file("dosshell.sh");
  // read holds the script open until a line is typed, and typed.txt then proves that the line
  // reached the child.
  std::ofstream(script) << "#!/bin/sh\necho IN THE DOS SHELL\nread answer\necho \"$answer\" > typed.txt\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  start_to_main_screen("", "COMSPEC=" + shell_quoted(script));
  tmux.keys("Left Enter Down Enter");
  ASSERT_TRUE(tmux.shows("IN THE DOS SHELL")) << tmux.screen();
  EXPECT_EQ(tmux.row(0), "IN THE DOS SHELL") << "on a cleared screen";
  tmux.text("exit");
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.shows(kMainScreen)) << tmux.screen();
  EXPECT_NE(tmux.row(23).find(" Bytes"), std::string::npos);
  std::ifstream typed(folder.file("typed.txt"));
  std::string line;
  std::getline(typed, line);
  EXPECT_EQ(line, "exit") << "the child had the keyboard";
  tmux.keys("Enter Enter");  // the bar is still on Quit
  EXPECT_TRUE(ended_in_a_hurry());
}

TEST_F(ProgramTest, SettingsFileLackingAVariableEndsWithErrorCodeTwo) {
  std::vector<rt::memvar::Variable> vars{{"VAR1", rt::Value::number(3)}};
  // The file holds VAR1 to VAR11 and is saved before the start. The test rests on the program
  // wanting a variable that is not among them.
  for (int i = 2; i <= 11; ++i) vars.push_back({"VAR" + std::to_string(i), rt::Value::text("X")});
  rt::memvar::save(rt::io::host_file_system(), folder.file("KELV35.CFG"), vars, "");
  // start_to_main_screen would fail here, as it insists on a main screen that this start does not
  // reach.
  tmux.start(folder.path().string(), "./kelv35", "echo PROMPT; sleep 30");
  ASSERT_TRUE(tmux.cut_notices_until("PROMPT")) << tmux.screen();
  EXPECT_TRUE(std::regex_match(tmux.row(0), std::regex("KELVARA! Error Code 2 [0-9]+"))) << tmux.screen();
  EXPECT_EQ(tmux.row(1), "PROMPT");
}

TEST_F(ProgramTest, MonochromeWordDrawsBlackOnWhiteWithoutShadows) {
  start_to_main_screen("/M");
  std::string screen = tmux.screen(true);
  // The same pair of colours may arrive as two sequences or joined in one, so either spelling is
  // accepted.
  auto has = [](const std::string& text, const char* a, const char* b) {
    return text.find(a) != std::string::npos || text.find(b) != std::string::npos;
  };
  // N/W, black on white (light grey), for the frames and the bar; W/N for its highlight.
  EXPECT_TRUE(has(screen, "\x1b[30m\x1b[47m", "\x1b[30;47m")) << screen;
  // The text follows the colours directly in the pattern, which ties the highlight to Search Menu
  // and not just to some cell of the row.
  EXPECT_TRUE(has(tmux.row(1, true), "\x1b[37m\x1b[40m   Search Menu", "\x1b[37;40m   Search Menu"))
      << tmux.row(1, true);
  // 41 selects a red background. Leaving out the start of the sequence finds it both alone and at
  // the end of a joined one.
  EXPECT_EQ(screen.find("41m"), std::string::npos) << "none of the colour scheme's red";
  quit();
}

}  // namespace
}  // namespace kelv::test
