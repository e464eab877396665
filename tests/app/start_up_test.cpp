// Start-up variables, the drive number, the test of a moved data location and goodbye.
#include <chrono>
#include <filesystem>
#include <fstream>

#include "context/services.hpp"
#include "runtime/io/file_system.hpp"
#include "shell_fixture.hpp"

namespace kelv::app {
namespace {

TEST_F(ShellTest, FirstStartInADirectoryTakesTheDefaults) {
  start();
  const ctx::Globals& g = app.g;
  EXPECT_EQ(g.homedrive, "C:");
  EXPECT_EQ(g.homepath, "\\RADIO");
  // The same directory in two forms: homepath has no closing backslash, path has one.
  // data_location_moved works on this pair, so both spellings matter.
  EXPECT_EQ(g.path, "\\RADIO\\");
  EXPECT_EQ(g.drive, "C:");
  // Drives count from A: as 1, which makes C: 3.
  EXPECT_EQ(g.drivenum, 3);
  EXPECT_EQ(g.dbffile, "KELV.MDF");
  EXPECT_EQ(g.inuse, "KELV.MDF");
  EXPECT_EQ(g.group_open, "");
  const char* indexes[] = {"KELVA.IDX", "KELVB.IDX", "KELVC.IDX", "KELVD.IDX", "KELVE.IDX", "KELVF.IDX"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(g.s_index[i], indexes[i]);
  EXPECT_FALSE(g.s_found || g.c_found || g.adding || g.prnquery || g.filtered || g.starterror);
}

// An empty start folder puts the program in the root of drive C, where homepath cannot drop its
// backslash without becoming empty.
struct RootStart : ShellTest {
  RootStart() : ShellTest("") {}
};

TEST_F(RootStart, PathAndHomePathAreTheRoot) {
  start();
  EXPECT_EQ(app.g.homepath, "\\");
  EXPECT_EQ(app.g.path, "\\");
  EXPECT_FALSE(data_location_moved(app.g));
}

// The number comes from a letter followed by a colon, and what stands after the colon is ignored,
// so G:\DATA gives 7. H:, Z:, a letter without a colon and empty text give no number, yet
// DRIVELINE still returns true: the result has to be read from drivenum. H: comes right after a 7
// on the same app, which shows that the old number is cleared.
TEST_F(ShellTest, DrivelineNumbersDrivesAToG) {
  struct Case {
    const char* drive;
    std::optional<int> number;
  } cases[] = {{"A:", 1}, {"C:", 3}, {"G:", 7}, {"G:\\DATA", 7}, {"H:", std::nullopt},
               {"Z:", std::nullopt}, {"C", std::nullopt}, {"", std::nullopt}};
  for (const Case& c : cases) {
    EXPECT_TRUE(ctx::DRIVELINE(app, c.drive));
    EXPECT_EQ(app.g.drivenum, c.number) << c.drive;
  }
}

TEST(DataLocation, MovedUnlessOnTheStartDriveAtOrBelowTheStartDirectory) {
  struct Case {
    const char* homepath;
    const char* drive;
    const char* path;
    bool moved;
  } cases[] = {
      {"\\RADIO", "C:", "\\RADIO\\", false},     {"\\RADIO", "C:", "\\RADIO\\SUB\\", false},
      {"\\RADIO", "D:", "\\DATA\\", true},       {"\\RADIO", "C:", "\\", true},
      {"\\RADIO", "C:", "\\RADIOX\\", true},     {"\\", "C:", "\\", false},
      {"\\", "C:", "\\DATA\\", false},           {"\\", "D:", "\\", true},
  };
  for (const Case& c : cases) {
    ctx::Globals g;
    g.homedrive = "C:";
    g.homepath = c.homepath;
    g.drive = c.drive;
    g.path = c.path;
    EXPECT_EQ(data_location_moved(g), c.moved) << c.homepath << " " << c.drive << c.path;
  }
}

TEST_F(ShellTest, ExitLeavesTheGoodbyeOnRowZeroAndTheCursorBelow) {
  start();
  // Text left on the screen makes the exact comparison with the terminal text fail unless EXITPROG
  // clears it first.
  app.screen.say(5, 5, "left over");
  EXITPROG(app);
  EXPECT_EQ(t.terminal.text(), "Thank You For Using Kelvara!");
  EXPECT_EQ(app.screen.cursor_row(), 1);
  EXPECT_EQ(app.screen.cursor_col(), 0);
  EXPECT_TRUE(app.screen.cursor_visible());
  EXPECT_EQ(app.screen.color(), app.g.startcolor);
}

}  // namespace
}  // namespace kelv::app

namespace kelv::app {
namespace {

TEST_F(ShellTest, LeftoversOfKilledWritersGoAtStartInTheStartFolderAndTheDataDirectory) {
  start();
  const std::filesystem::path data = t.drive_c.path() / "DATA";
  std::filesystem::create_directories(data);
  app.g.path = "\\DATA\\";
  const auto long_ago = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(10);
  const std::filesystem::path leftovers[] = {t.start / "KELV.MDF.$$$", t.start / "RA071837.CMT.$$$", data / "RADIOC.IDX.$$$",
                                             data / "OUT.$$$"};
  for (const auto& path : leftovers) {
    std::ofstream(path) << "partial";
    std::filesystem::last_write_time(path, long_ago);
  }
  // A writer at work in the data directory holds its temporary.
  const std::filesystem::path at_work = data / "RADIO.MDF.$$$";
  std::ofstream(at_work) << "being written";
  // As old as the leftovers, so its age cannot be what spares it. The difference is the lock,
  // which writer holds until the test ends.
  std::filesystem::last_write_time(at_work, long_ago);
  auto writer = rt::io::host_file_system().open(at_work.string(), rt::io::OpenMode::ReadWrite);
  ASSERT_TRUE(writer->try_lock());
  std::ofstream(t.start / "KELV.MDF") << "a table";

  remove_start_leftovers(app);
  for (const auto& path : leftovers) EXPECT_FALSE(std::filesystem::exists(path)) << path;
  EXPECT_TRUE(std::filesystem::exists(at_work));
  EXPECT_TRUE(std::filesystem::exists(t.start / "KELV.MDF"));
}

}  // namespace
}  // namespace kelv::app
