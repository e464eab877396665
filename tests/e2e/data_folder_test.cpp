// The two ways a user starts the program, ./run's start script and the installed
// launcher: the program runs in the data folder (KELV_HOME), which gets the files that
// come with the system and keeps the user's own.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "e2e/program_fixture.hpp"

namespace kelv::test {
namespace {

namespace fs = std::filesystem;

// Keeps the program folder of the base fixture apart from a second temporary folder, data, which
// holds the user's side: the home folder and, for the installed launcher, the prefix.
struct DataFolderTest : ProgramTest {
  std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void write(const fs::path& path, const std::string& text, bool stale) {
    std::ofstream(path, std::ios::binary) << text;
    // Sets the file a year back, so it is older than any file the test has just written.
    if (stale) fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(24 * 365));
  }
  // Starts `launcher` with env, to the main screen and out.
  void start_and_quit(const std::string& launcher, const std::string& env) {
    tmux.start(data.path().string(), env + " " + launcher, "echo PROMPT; sleep 30");
    // A failed ASSERT here leaves just this helper, and the test body goes on with its own checks;
    // the screen is added to the message for that reason.
    ASSERT_TRUE(tmux.press_until_shown("Space", kMainScreen)) << tmux.screen();
    quit();
    ASSERT_TRUE(ended_in_a_hurry()) << tmux.screen();
  }

  TempDir data;
  // Built from data, so it has to be declared after it. The folder itself is not created here.
  fs::path home = data.path() / "home" / "kelvara";
};

TEST_F(DataFolderTest, StartScriptRunsInTheDataFolderAndKeepsTheUsersFiles) {
  std::string code_table = folder.file("KELV35.001");
  write(code_table, "the shipped code table", false);
  fs::create_directories(home);
  // As old as the title picture below, yet the two are treated differently: the code table may
  // hold the user's edits and is kept, the picture is replaced by the shipped one. Age alone does
  // not decide.
  write(home / "KELV35.001", "the user's edited code table", true);
  write(home / "REVOVEZ1.UDA", "an old title picture", true);
  write(folder.file("OTHER.MDF"), "a table someone left in the program folder", false);
  start_and_quit(shell_quoted(std::string(KELV_SOURCE_DIR) + "/scripts/start-in-data-folder.sh") + " " +
                     shell_quoted(folder.path().string()),
                 "KELV_HOME=" + shell_quoted(home.string()));
  EXPECT_TRUE(fs::exists(home / "KELV.MDF")) << "the table is made in the data folder";
  EXPECT_FALSE(fs::exists(folder.file("KELV.MDF"))) << "and not in the program folder";
  EXPECT_FALSE(fs::exists(home / "OTHER.MDF")) << "a table is nothing that comes with the system";
  EXPECT_EQ(read(home / "KELV35.001"), "the user's edited code table");
  EXPECT_EQ(read(home / "REVOVEZ1.UDA"), read(folder.file("REVOVEZ1.UDA"))) << "an older shipped file is renewed";
}

TEST_F(DataFolderTest, InstalledLauncherStartsTheProgramInTheDataFolder) {
  fs::path prefix = data.path() / "prefix";
  // shell_output hands back text, so the exit status is echoed as its last line and searched for.
  // Error output is joined in, to appear in the message when the install fails.
  std::string out = shell_output("cmake --install " + shell_quoted(KELV_BINARY_DIR) + " --prefix " +
                                 shell_quoted(prefix.string()) + " 2>&1; echo STATUS=$?");
  ASSERT_NE(out.find("STATUS=0"), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(prefix / "bin" / "kelvtool"));
  EXPECT_TRUE(fs::exists(prefix / "lib" / "kelvara" / "REVOVEZ1.UDA"));
  // Without KELV_HOME: ~/.local/share/kelvara.
  start_and_quit(shell_quoted((prefix / "bin" / "kelvara").string()), "HOME=" + shell_quoted((data.path() / "home").string()));
  fs::path standard = data.path() / "home" / ".local" / "share" / "kelvara";
  EXPECT_TRUE(fs::exists(standard / "KELV.MDF"));
  EXPECT_TRUE(fs::exists(standard / "REVOVEZ1.UDA"));
}

TEST(RunCommand, HelpNamesTheDisplayWordsAndTheEnvironment) {
  // The exit status is appended to the help text, so STATUS=0 is checked in the same loop as the
  // words.
  std::string out = shell_output(shell_quoted(std::string(KELV_SOURCE_DIR) + "/run") + " --help; echo STATUS=$?");
  for (const char* word : {"/C", "/M", "/NB", "KELV_HOME", "KELV_DRIVES", "KELV_ADAPTER", "KELV_PRINTER", "COMSPEC", "NO_COLOR",
                           "STATUS=0"})
    EXPECT_NE(out.find(word), std::string::npos) << word << " in\n" << out;
}

}  // namespace
}  // namespace kelv::test
