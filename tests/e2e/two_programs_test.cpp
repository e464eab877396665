// Two programs on one table in real terminals: the program that has the table open holds
// it; a second program and every kelvtool command that replaces the table are refused
// with a message and write nothing; readers still answer; a kill lets it go.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "e2e/program_fixture.hpp"

namespace kelv::test {
namespace {

struct TwoProgramsTest : ProgramTest {
  void start() { start_to_main_screen("", drives()); }
  std::string drives() const { return "KELV_DRIVES=C=" + shell_quoted(folder.path().string()); }
  std::string bytes(const std::string& name) const {
    std::ifstream in(folder.file(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(TwoProgramsTest, ASecondProgramAndTheReplacingCommandsAreRefusedWhileTheFirstHasTheTable) {
  make_table({{{"agency_nam", "FIRE DEPT"}, {"frequency", "154.430"}}});
  start();
  const std::string table = bytes("KELV.MDF");
  std::ofstream(folder.file("IN.TXT"), std::ios::binary) << "\"OTHER\",\"155.000\"\r\n";
  for (const char* writer : {"pack KELV.MDF", "reindex KELV.MDF", "import --force IN.TXT KELV.MDF"})
    EXPECT_EQ(kelvtool(writer), 1) << writer;
  for (const char* reader : {"seek KELV.MDF 1 FIRE", "check KELV.MDF", "info KELV.MDF", "export KELV.MDF OUT.TXT"})
    EXPECT_EQ(kelvtool(reader), 0) << reader;
  EXPECT_EQ(bytes("KELV.MDF"), table);

  TmuxSession second;
  second.start(folder.path().string(), drives() + " ./kelv35", "echo PROMPT; sleep 30");
  ASSERT_TRUE(second.cut_notices_until("KELV.MDF Is In Use By Another Program")) << second.screen();
  // Then the pick list of the tables; left without a choice, the program ends.
  ASSERT_TRUE(second.cut_notices()) << second.screen();
  ASSERT_TRUE(second.shows("Choose A File, Or ESC To Abort")) << second.screen();
  second.keys("Escape");
  ASSERT_TRUE(second.cut_notices_until("PROMPT", 0)) << second.screen();
  EXPECT_EQ(second.screen().find("Error Code"), std::string::npos) << second.screen();
  EXPECT_EQ(bytes("KELV.MDF"), table);

  // The first one goes on, its table whole.
  tmux.keys("Left");
  EXPECT_TRUE(tmux.shows("Quit", 10)) << tmux.screen();
  tmux.keys("Enter Enter");
  ASSERT_TRUE(ended_in_a_hurry()) << tmux.screen();
  EXPECT_EQ(kelvtool("pack KELV.MDF"), 0);
}

TEST_F(TwoProgramsTest, AKilledProgramLeavesNoLockBehind) {
  make_table({{{"agency_nam", "FIRE DEPT"}, {"frequency", "154.430"}}});
  start();
  EXPECT_EQ(kelvtool("pack KELV.MDF"), 1);
  const std::string pid = program_pid();
  ASSERT_FALSE(pid.empty());
  std::system(("kill -KILL " + pid).c_str());
  ASSERT_TRUE(tmux.shows("PROMPT", 30)) << tmux.screen();
  const auto files_before = std::distance(std::filesystem::directory_iterator(folder.path()), {});
  EXPECT_EQ(kelvtool("pack KELV.MDF"), 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), files_before) << "no lock file";
}

}  // namespace
}  // namespace kelv::test
