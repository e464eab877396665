#include "data/data.hpp"
#include "data_fixture.hpp"
#include "runtime/keyboard/key_codes.hpp"

namespace kelv::test {
namespace {

using rt::key::kEnter;
using rt::key::kEsc;

struct PathCase {
  const char* typed;  // nullptr: Esc
  std::vector<int> then;  // keys after the entry (the disk question)
  const char* drive;
  const char* path;
  std::optional<int> drivenum;
  const char* message;  // on row 10, "" for none
};

class PickDir : public DataFilesTest, public ::testing::WithParamInterface<PathCase> {
 protected:
  PickDir() {
    std::filesystem::create_directories(t.drive_c.path() / "DATA");
    std::filesystem::create_directories(t.drive_c.path() / "A_DISK");
  }
};

TEST_P(PickDir, TakesAnExistingPlaceOrKeepsTheOldOne) {
  const PathCase& c = GetParam();
  if (c.typed) {
    t.terminal.type(c.typed);
    t.terminal.type({kEnter});
  } else {
    t.terminal.type({kEsc});
  }
  // The whole script is queued before the call, because PICKDIR reads the keys while it runs and
  // does not return in between.
  t.terminal.type(c.then);
  data::PICKDIR(app);
  EXPECT_EQ(app.g.drive, c.drive);
  EXPECT_EQ(app.g.path, c.path);
  EXPECT_EQ(app.g.drivenum, c.drivenum);
  if (*c.message) {
    EXPECT_TRUE(was_shown(10, c.message)) << c.message;
  }
  EXPECT_TRUE(was_shown(10, "Enter Path  :  C:\\RADIO\\"));
  EXPECT_FALSE(app.screen.cursor_visible());
}

// "c:\data" comes back in upper case and with a closing backslash, as \DATA\, and a bare "C:"
// means the root. \DATA is refused although the folder exists, because the entry names no drive.
INSTANTIATE_TEST_SUITE_P(
    Cases, PickDir,
    ::testing::Values(PathCase{"c:\\data", {}, "C:", "\\DATA\\", 3, ""},
                      PathCase{"C:", {}, "C:", "\\", 3, ""},
                      PathCase{"\\DATA", {}, "C:", "\\RADIO\\", 3, "Invalid Drive Specification"},
                      PathCase{"C:\\NOWHERE", {}, "C:", "\\RADIO\\", 3, "Invalid Drive / Path Specification"},
                      PathCase{nullptr, {}, "C:", "\\RADIO\\", 3, ""},
                      PathCase{"A:\\", {kEsc}, "C:", "\\RADIO\\", 3,
                               "Insert A Disk In Drive A: And Press A Key, ESC To Abort"},
                      PathCase{"H:\\", {}, "C:", "\\RADIO\\", 3, "Invalid Drive Specification"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(PickDir, WithTheEscapeSwitchOffEscIsIgnoredAndEnterTakesTheEntry) {
  app.modes.escape = false;
  t.terminal.type({kEsc});
  t.terminal.type("C:\\DATA");
  t.terminal.type({kEnter});
  data::PICKDIR(app);
  EXPECT_EQ(app.g.path, "\\DATA\\");
}

}  // namespace
}  // namespace kelv::test
