/*
 * Runs the start-up check FILECHK over start folders in different states: empty, with a table that
 * fits its indexes, with indexes that do not fit, with other tables only, with a damaged table and
 * on a full disk. Each test prepares the folder and queues any keys first, because the check runs
 * to its end in one call. Afterwards the tests compare the names and flags in the shared state,
 * the messages that were on the screen, the tones and the files left behind. Tests that need a
 * table with good indexes build it with the program's own routines and close it again before the
 * check.
 */
#include <fstream>
#include <functional>

#include "context/services.hpp"
#include "data/data.hpp"
#include "data/frequency_file.hpp"
#include "data/frequency_indexes.hpp"
#include "data_fixture.hpp"
#include "room_limited_fs.hpp"
#include "runtime/error/error.hpp"
#include "runtime/keyboard/key_codes.hpp"

namespace kelv::test {
namespace {

constexpr const char* kIndexNames[] = {"KELVA.IDX", "KELVB.IDX", "KELVC.IDX",
                                       "KELVD.IDX", "KELVE.IDX", "KELVF.IDX"};

// Keys typed while the title still stands would end it early.
constexpr std::int64_t kAfterTitle = 7000;

class FileCheck : public DataFilesTest {
 protected:
  FileCheck() = default;
  explicit FileCheck(rt::io::FileSystem& fs) : DataFilesTest(fs) {}
  // KELV.MDF with these records and its six indexes, as a previous run leaves them.
  void previous_run(const std::vector<Row>& rows) {
    write_table("KELV.MDF", rows);
    data::open_frequency_table(app);
    data::KELV_NDX(app);
    // The check has to open table and indexes itself, so nothing may stay open from the
    // preparation.
    app.areas.close_all();
    app.screen.clear_all();
  }
  bool all_indexes_exist() const {
    for (const char* name : kIndexNames)
      if (!exists(name)) return false;
    return true;
  }
  rt::WorkArea& area_a() { return app.areas.area('A'); }
};

TEST_F(FileCheck, EmptyFolderCreatesKelvWithOnePlaceholderRecordAndItsIndexes) {
  data::FILECHK(app);

  EXPECT_TRUE(was_shown(10, "No Data Files Found... Creating KELV.MDF"));
  EXPECT_FALSE(was_shown(23, "Bytes")) << "the status line stays untouched during start-up";
  EXPECT_TRUE(app.g.s_found);
  EXPECT_FALSE(app.g.starterror);
  EXPECT_EQ(app.g.inuse, "KELV.MDF");
  EXPECT_EQ(app.g.dbffile, "C:\\RADIO\\KELV.MDF");
  EXPECT_EQ(app.g.s_index[0], "C:\\RADIO\\KELVA.IDX");
  EXPECT_TRUE(all_indexes_exist());
  EXPECT_FALSE(exists("TEMPLATE.MDF"));

  rt::WorkArea& a = area_a();
  ASSERT_EQ(a.reccount(), 1u);
  // Fields are compared at full width, so a field of ten must read as ten blanks, not as an empty
  // text. Only VERSION and PRINT have values of their own.
  for (std::size_t i = 0; i < a.field_count(); ++i) {
    if (a.field(i).name == "VERSION") EXPECT_EQ(a.text(i), "3.50");
    else if (a.field(i).name == "PRINT") EXPECT_FALSE(a.logical(i));
    else EXPECT_EQ(a.text(i), std::string(a.field(i).width, ' ')) << a.field(i).name;
  }
}

// POLICE is stored first, yet the current record after the check is FIRE: the table stands at the
// top of the agency order, not at record 1.
TEST_F(FileCheck, OpensAFittingTableAsItIs) {
  previous_run({{"POLICE", "CITY"}, {"FIRE", "CITY"}});
  data::FILECHK(app);

  EXPECT_EQ(area_a().reccount(), 2u);
  EXPECT_TRUE(app.g.s_found);
  EXPECT_TRUE(app.sound.tones().empty());
  EXPECT_FALSE(was_shown(10, "Missing"));
  EXPECT_EQ(area_a().text(std::size_t(area_a().field_index("AGENCY_NAM"))).substr(0, 4), "FIRE")
      << "order 1 controls";
}

// The indexes fit here, so the placeholder depends on the missing records alone and not on a
// rebuild.
TEST_F(FileCheck, AnEmptyTableGetsThePlaceholder) {
  previous_run({});
  data::FILECHK(app);
  EXPECT_EQ(area_a().reccount(), 1u);
}

// Each way an index stops fitting its table: all six are rebuilt, with the message of the
// configured table and a low tone, and the status line is left alone during start-up.
struct Spoil {
  // Also the suffix of the test name, so it may hold only letters, digits and underscores.
  const char* name;
  std::function<void(const TestApp&)> spoil;
};

// googletest finds this by argument-dependent lookup; without it a failure would print the
// parameter as raw bytes.
void PrintTo(const Spoil& s, std::ostream* os) { *os << s.name; }

class IndexesThatDoNotFit : public FileCheck, public ::testing::WithParamInterface<Spoil> {};

TEST_P(IndexesThatDoNotFit, AreAllRebuilt) {
  previous_run({{"POLICE", "CITY"}});
  GetParam().spoil(t);
  // Stands in for the title, so that the loop below can tell whether it was gone by the time the
  // message appeared.
  app.screen.say(5, 30, "TITLE");
  data::FILECHK(app);

  EXPECT_TRUE(was_shown(10, "Index File(s) Missing... Reindexing"));
  for (const auto& rows : waited_on) {
    if (rows[10].find("Missing") != std::string::npos) {
      EXPECT_EQ(rows[5].find("TITLE"), std::string::npos) << "the mode switch clears the title";
    }
  }
  EXPECT_FALSE(was_shown(23, "Bytes")) << "the status line stays untouched during start-up";
  ASSERT_FALSE(app.sound.tones().empty());
  EXPECT_EQ(app.sound.tones().front(), (rt::Tone{200, 3}));
  EXPECT_TRUE(all_indexes_exist());
  // The files existing is not enough, since a damaged or outdated index exists too.
  EXPECT_TRUE(data::indexes_fit(app));
  EXPECT_FALSE(app.g.starterror);
  EXPECT_TRUE(app.g.s_found);
}

INSTANTIATE_TEST_SUITE_P(
    FileCheck, IndexesThatDoNotFit,
    ::testing::Values(
        Spoil{"OneMissing", [](const TestApp& t) { std::filesystem::remove(t.file("KELVD.IDX")); }},
        Spoil{"OneDamaged",
              [](const TestApp& t) { std::ofstream(t.file("KELVB.IDX"), std::ios::binary) << "KELVNDX1 damaged"; }},
        Spoil{"TableChangedByAnotherProgram",
              [](const TestApp& t) {
                // The record is added through an area that has no index open, so the table ends up
                // with one record more than its indexes know.
                rt::WorkArea other('D');
                other.open(rt::io::host_file_system(), t.file("KELV.MDF"));
                other.append_blank();
              }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileCheck, ATableThatIsNotATableEndsInTheTableError) {
  std::ofstream(t.file("KELV.MDF"), std::ios::binary) << "this is not a table";
  EXPECT_THROW(data::FILECHK(app), rt::Error);
  EXPECT_FALSE(app.g.s_found);
}

// KELV.MDF is missing, so the two tables are offered. Down moves from ALPHA to BRAVO and Enter
// takes it; BRAVO has neither records nor indexes, so both the rebuild and the placeholder are
// exercised.
TEST_F(FileCheck, WithoutTheConfiguredTableTheUserChoosesAndItsIndexesAreBuilt) {
  write_table("ALPHA.MDF", {{"POLICE", ""}});
  write_table("BRAVO.MDF");
  t.terminal.type({rt::key::kDown, rt::key::kEnter}, kAfterTitle);
  data::FILECHK(app);

  EXPECT_EQ(app.g.inuse, "BRAVO.MDF");
  EXPECT_EQ(app.g.dbffile, "C:\\RADIO\\BRAVO.MDF");
  EXPECT_EQ(app.g.s_index[5], "C:\\RADIO\\BRAVOF.IDX");
  EXPECT_TRUE(was_shown(14, "Index(s) File Missing... Reindexing"));
  EXPECT_TRUE(exists("BRAVOA.IDX"));
  EXPECT_EQ(area_a().reccount(), 1u) << "the empty table got its placeholder";
  EXPECT_TRUE(app.g.s_found);
}

TEST_F(FileCheck, WithoutTheConfiguredTableEscEndsTheProgram) {
  write_table("ALPHA.MDF");
  write_table("BRAVO.MDF");
  t.terminal.type({rt::key::kEsc}, kAfterTitle);
  EXPECT_THROW(data::FILECHK(app), rt::ProgramEnd);
  EXPECT_TRUE(was_shown(2, "Data File Not Found And No Set-Up File Found"));
  EXPECT_TRUE(was_shown(3, "Choose A File, Or ESC To Abort"));
  EXPECT_TRUE(was_shown(10, "No Files Found, Aborting Program"));
  EXPECT_EQ(app.sound.tones(), (std::vector<rt::Tone>{{2000, 2}, {200, 3}}));
  EXPECT_TRUE(app.screen.cursor_visible());
  // Row 10 held the abort message a moment ago, so finding it blank shows that the screen was
  // cleared after the message.
  EXPECT_EQ(app.screen.row_text(10).find_first_not_of(' '), std::string::npos) << "screen cleared";
}

class FileCheckOnAFullDisk : public FileCheck {
 protected:
  FileCheckOnAFullDisk() : FileCheck(fs) {}
  // Static so that it exists before the base constructor receives it.
  static inline RoomLimitedFs fs;
};

TEST_F(FileCheckOnAFullDisk, CreatesNoTableAndLeavesNoneOpen) {
  // One byte below the 14000 that are enough to create a table. The refusal is reported by s_found
  // staying false, without an exception and without starterror.
  fs.room = 13999;
  data::FILECHK(app);
  EXPECT_TRUE(was_shown(10, "Disk Full"));
  EXPECT_FALSE(exists("KELV.MDF"));
  EXPECT_FALSE(app.g.s_found);
  EXPECT_FALSE(app.g.starterror);
  EXPECT_FALSE(app.areas.area('A').is_open());
}

}  // namespace
}  // namespace kelv::test
