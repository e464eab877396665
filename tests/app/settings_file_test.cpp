// KELV35.CFG: written by SAVE_SET, read back at the next start, erased by REST_SET, and
// bad files ending in their handlers.
#include <filesystem>
#include <fstream>

#include "context/settings_file.hpp"
#include "runtime/io/fault_injection.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/memvar/memory_file.hpp"
#include "shell_fixture.hpp"

namespace kelv::app {
namespace {

using rt::Value;
using rt::memvar::Variable;

// Makes set-up files in the format the program uses, so that a test can spoil one detail of a good
// file and start from it.
struct SettingsTest : ShellTest {
  std::string cfg() const { return t.file("KELV35.CFG"); }
  void write_cfg(const std::vector<Variable>& vars) {
    // Goes through the host file system directly and not through SAVE_SET, so the files do not
    // depend on the code under test.
    rt::memvar::save(rt::io::host_file_system(), cfg(), vars, "");
  }
  // The twelve variables of a good file.
  static std::vector<Variable> twelve() {
    // VAR1, the drive number, agrees with VAR2: 4 is D:, counting from A: as 1.
    std::vector<Variable> vars{{"VAR1", Value::number(4)}, {"VAR2", Value::text("D:")},
                               {"VAR3", Value::text("\\DATA\\")}, {"VAR4", Value::text("D:\\DATA\\POLICE.MDF")}};
    // Six index files, P5.IDX to P10.IDX, one for each entry of s_index.
    for (int i = 5; i <= 10; ++i) vars.push_back({"VAR" + std::to_string(i), Value::text("P" + std::to_string(i) + ".IDX")});
    vars.push_back({"VAR11", Value::text("POLICE.MDF")});
    vars.push_back({"VAR12", Value::text("STATE")});
    return vars;
  }
  // Runs the whole program; it must end in a handler.
  void run_program() { EXPECT_THROW(KELV35(app, {}), rt::ProgramEnd); }
};

TEST_F(SettingsTest, SavedSetUpIsWhatTheNextStartRestores) {
  start();
  // A reference, so after the second start g shows the restored values, while before is a copy
  // that keeps the saved ones.
  ctx::Globals& g = app.g;
  // A drive for which the program has no number, so VAR1 has to be written as empty text.
  g.drive = "H:";
  ctx::DRIVELINE(app, g.drive);
  g.path = "\\DATA\\";
  g.dbffile = "H:\\DATA\\NEW.MDF";
  for (int i = 0; i < 6; ++i) g.s_index[i] = "NEW" + std::to_string(i) + ".IDX";
  g.inuse = "NEW.MDF";
  g.group_open = "COUNTY";
  g.filtered = true;
  const ctx::Globals before = g;
  ctx::SAVE_SET(app);
  EXPECT_NE(row(10).find("Saving Set-up"), std::string::npos) << "the box stays for the File menu to repaint";

  // Looks at the file itself first, so that an error in saving is not mistaken for one in
  // restoring.
  auto vars = rt::memvar::restore(rt::io::host_file_system(), cfg());
  ASSERT_EQ(vars.size(), 12u);
  EXPECT_EQ(vars[0], (Variable{"VAR1", Value::text("")})) << "a drive without a number is kept as text";

  start();
  EXPECT_EQ(g.drivenum, std::nullopt);
  EXPECT_EQ(g.drive, before.drive);
  EXPECT_EQ(g.path, before.path);
  EXPECT_EQ(g.dbffile, before.dbffile);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(g.s_index[i], before.s_index[i]);
  EXPECT_EQ(g.inuse, before.inuse);
  EXPECT_EQ(g.group_open, "COUNTY");
  EXPECT_FALSE(g.filtered) << "a restored group is open but not filtered";
  EXPECT_EQ(g.homepath, "\\RADIO") << "the start-up location is never from the file";
}

TEST_F(SettingsTest, UndoSetUpErasesTheFileAndChangesNothingElse) {
  write_cfg(twelve());
  start();
  // Shows that the file was really read; the check after the next start depends on that.
  EXPECT_EQ(app.g.drivenum, 4);
  ctx::REST_SET(app);
  EXPECT_FALSE(std::filesystem::exists(cfg()));
  // The values in memory outlast the file. Only the next start, finding no file, goes back to
  // KELV.MDF.
  EXPECT_EQ(app.g.inuse, "POLICE.MDF");
  start();
  EXPECT_EQ(app.g.inuse, "KELV.MDF");
}

TEST_F(SettingsTest, AMissingVariableEndsWithErrorCodeTwo) {
  auto vars = twelve();
  // Index 6 is VAR7, since the list starts at VAR1. The variables after it remain, leaving a gap
  // in the middle.
  vars.erase(vars.begin() + 6);  // VAR7
  write_cfg(vars);
  run_program();
  // rfind with start 0 can match only at the beginning, so this tests for a prefix.
  EXPECT_EQ(row(0).rfind("KELVARA! Error Code 2 ", 0), 0u) << row(0);
  // The prefix is 22 characters long, so the line number starts at index 22, and stoi stops at the
  // first character that is not a digit.
  EXPECT_GT(std::stoi(row(0).substr(22)), 0) << "the failing line";
  EXPECT_EQ(app.screen.at(0, 0).attr, 0x07) << "in the colour found at start";
}

TEST_F(SettingsTest, WrongTypesEndWithErrorCodeOne) {
  // VAR1 may be a number or text, so it takes a third type to be wrong there; VAR2 and VAR12 have
  // to be text.
  for (auto [index, value] : {std::pair{0, Value::logical(true)}, std::pair{1, Value::number(3)},
                              std::pair{11, Value::date(rt::Date::from_calendar({1990, 1, 1}))}}) {
    // A new good list each time, so just one variable is wrong in each run.
    auto vars = twelve();
    vars[index].value = value;
    write_cfg(vars);
    run_program();
    EXPECT_EQ(row(0).rfind("KELVARA! Error Code 1 ", 0), 0u) << vars[index].name << ": " << row(0);
  }
}

TEST_F(SettingsTest, ADriveNumberNoDriveCanHaveMeansNoDrive) {
  // One value too large for any integer type, one below zero, and one just past 26, the number of
  // Z:.
  for (double n : {1e300, -5.0, 27.0}) {
    auto vars = twelve();
    vars[0].value = Value::number(n);
    write_cfg(vars);
    start();
    EXPECT_EQ(ctx::DISKROOM(app), "0") << n;
  }
}

// An empty or cut-off file lacks variables; bytes that are no memory file at all cannot
// be opened as one.
TEST_F(SettingsTest, ACutOffFileLacksVariablesAndAForeignOneCannotBeOpened) {
  // Encoded in memory so that the cases can cut the bytes at chosen lengths.
  std::string whole = rt::memvar::encode(twelve());
  struct Case {
    std::string bytes;
    const char* code;
  } cases[] = {
      {"", "2"},
      {whole.substr(0, 20), "2"},
      {whole.substr(0, whole.size() / 2), "2"},
      {"This is a text file that a user saved under the wrong name.\r\n", "4"},
  };
  for (const Case& c : cases) {
    // Truncation matters: a shorter case would otherwise keep the tail of the longer one before
    // it.
    std::ofstream(cfg(), std::ios::binary | std::ios::trunc) << c.bytes;
    run_program();
    EXPECT_EQ(row(0).rfind(std::string("KELVARA! Error Code ") + c.code + " ", 0), 0u) << c.bytes.size() << ": " << row(0);
  }
}

// The program killed at any write of the save: the file holds the old set-up or the new
// one, whole, never a mix or half of either.
TEST(SettingsSave, ACrashAtAnyWriteLeavesTheOldSetUpOrTheNewOne) {
  const std::vector<Variable> old_setup = SettingsTest::twelve();
  // Moves the crash one write later each time round and ends at the first number the save does not
  // reach, so every write of the save is tried once.
  for (std::uint64_t nth = 1;; ++nth) {
    SCOPED_TRACE("crash at write " + std::to_string(nth));
    // Only the application works through the failing file system. The old set-up is written and
    // the result read through the host's, as a later start would find it.
    rt::io::FaultInjectingFileSystem faulty(rt::io::host_file_system());
    test::TestApp t("RADIO", video::pc::AdapterKind::Vga, faulty);
    const std::string cfg = t.file("KELV35.CFG");
    rt::memvar::save(rt::io::host_file_system(), cfg, old_setup, "");
    t.app.g.drive = "C:";
    t.app.g.inuse = "NEW.MDF";
    // Armed after the old set-up is in place and the new values are assigned, so the crash falls
    // within SAVE_SET.
    faulty.crash_at_write(nth, 7);
    bool crashed = false;
    try {
      ctx::SAVE_SET(t.app);
    } catch (const rt::io::SimulatedCrash&) {
      crashed = true;
    }
    const auto vars = rt::memvar::restore(rt::io::host_file_system(), cfg);
    ASSERT_EQ(vars.size(), 12u);
    if (crashed) {
      // All twelve variables are compared, so even one new value among the old ones fails.
      EXPECT_EQ(vars, old_setup);
    } else {
      // VAR11 differs between the two set-ups, NEW.MDF against POLICE.MDF, so it shows which one
      // the file holds.
      EXPECT_EQ(vars[10], (Variable{"VAR11", Value::text("NEW.MDF")}));
      break;
    }
    // Reached only after a crash; it keeps a save that never completes from looping without end.
    ASSERT_LT(nth, 20u) << "the save never got through";
  }
}

}  // namespace
}  // namespace kelv::app
