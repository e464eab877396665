// The built program in a real terminal, starting with no table, a table short of one
// index file, and a folder of tables but no settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tables/frequency_layout.hpp"
#include "e2e/program_fixture.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/table/work_area.hpp"

namespace kelv::test {
namespace {

// Endings to put behind a table's name without its extension: KELV and A.IDX give KELVA.IDX.
const char* const kIndexFiles[] = {"A.IDX", "B.IDX", "C.IDX", "D.IDX", "E.IDX", "F.IDX"};

// These tests prepare the folder, start the program and follow its notices to the main screen or
// to its end. The make_table here hides the one of ProgramTest and builds its table with kelvtool.
struct StartUpFilesTest : ProgramTest {
  // A table of two records made by kelvtool from the program folder.
  void make_table(const std::string& name, bool with_indexes) {
    // The stream is a temporary that closes at the end of the statement, so the text is complete
    // on disk before kelvtool reads it.
    std::ofstream(folder.file("in.txt")) << "\"Fire Dept\",\"154.430\"\r\n\"Police\",\"155.010\"\r\n";
    ASSERT_EQ(kelvtool("import in.txt " + name), 0);
    if (with_indexes) {
      ASSERT_EQ(kelvtool("reindex " + name), 0);
    }
    // Leaves the program a folder without the import text.
    std::filesystem::remove(folder.file("in.txt"));
  }
  // One missing file of the six is enough for false, so false does not mean that none exist.
  bool has_indexes(const std::string& stem) {
    for (const char* suffix : kIndexFiles) {
      if (!std::filesystem::exists(folder.file(stem + suffix))) return false;
    }
    return true;
  }
};

TEST_F(StartUpFilesTest, EmptyFolderCreatesKelvMdfWithItsIndexesAndOnePlaceholderRecord) {
  // The shell prints PROMPT once the program has ended, and the sleep keeps that last screen up
  // for reading.
  tmux.start(folder.path().string(), "./kelv35", "echo PROMPT; sleep 30");
  ASSERT_TRUE(tmux.cut_notices_until("No Data Files Found... Creating KELV.MDF")) << tmux.screen();
  ASSERT_TRUE(tmux.cut_notices_until(kMainScreen)) << tmux.screen();
  EXPECT_TRUE(has_indexes("KELV"));
  EXPECT_EQ(kelvtool("check KELV.MDF"), 0);
  quit();
  ASSERT_TRUE(ended_in_a_hurry());

  rt::WorkArea table('A');
  table.open(rt::io::host_file_system(), folder.file("KELV.MDF"), false);
  ASSERT_EQ(table.reccount(), 1u);
  EXPECT_EQ(table.text(table.field_index("VERSION")), "3.50");
  // The agency name is all blanks over its width of 25, which marks the record as a placeholder
  // and not as data.
  EXPECT_EQ(table.text(table.field_index("AGENCY_NAM")), std::string(25, ' '));
}

TEST_F(StartUpFilesTest, AMissingIndexFileRebuildsAllSix) {
  make_table("KELV.MDF", true);
  // Five indexes remain; the loss of a single one must set off the rebuild.
  std::filesystem::remove(folder.file("KELVC.IDX"));
  tmux.start(folder.path().string(), "./kelv35", "echo PROMPT; sleep 30");
  ASSERT_TRUE(tmux.cut_notices_until("Index File(s) Missing... Reindexing")) << tmux.screen();
  ASSERT_TRUE(tmux.cut_notices_until(kMainScreen)) << tmux.screen();
  // The program still has the table open here; check is a reading command and may run beside it.
  EXPECT_EQ(kelvtool("check KELV.MDF"), 0);
  quit();
}

// The notice must reach the terminal before the rebuild, not after it: a million records
// keep the rebuild going long enough to look.
TEST_F(StartUpFilesTest, TheReindexNoticeStandsWhileALargeRebuildRuns) {
  {
    rt::WorkArea table('A');
    table.create(rt::io::host_file_system(), folder.file("KELV.MDF"), data::frequency_fields());
    std::string record = table.table().blank_record();
    // Overwrites nine bytes with the nine of "Fire Dept", so the record keeps its length and the
    // copies below stay aligned.
    record.replace(1 + 3, 9, "Fire Dept");
    constexpr int kPerAppend = 100'000;
    std::string many;
    for (int i = 0; i < kPerAppend; ++i) many += record;
    // Ten appends of 100,000 records make the million, with no more than a tenth of it in memory
    // as text.
    for (int n = 0; n < 10; ++n) table.table().append(many);
  }
  tmux.start(folder.path().string(), "./kelv35", "echo PROMPT; sleep 30");
  tmux.key_without_waiting("Space");  // the title
  ASSERT_TRUE(tmux.shows("Index File(s) Missing... Reindexing", 30)) << tmux.screen();
  // False here means that at least one index was still missing when the notice was seen, so the
  // rebuild had not finished.
  EXPECT_FALSE(has_indexes("KELV")) << "the notice showed only once the rebuild was over";
}

TEST_F(StartUpFilesTest, TablesWithoutSettingsAreOfferedAndEscAbortsTheProgram) {
  make_table("ALPHA.MDF", false);
  make_table("BRAVO.MDF", false);
  tmux.start(folder.path().string(), "./kelv35", "echo PROMPT; sleep 30");
  ASSERT_TRUE(tmux.cut_notices_until("Choose A File, Or ESC To Abort")) << tmux.screen();
  EXPECT_NE(tmux.row(2).find("Data File Not Found And No Set-Up File Found"), std::string::npos) << tmux.screen();
  // Two names: the pick box spans rows 11 to 14, columns 33 to 47.
  EXPECT_EQ(tmux.row(12).substr(tmux.row(12).find("║"), 3 + 13 + 3), "║ALPHA.MDF    ║") << tmux.screen();
  EXPECT_NE(tmux.row(13).find("BRAVO.MDF"), std::string::npos);
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.shows("No Files Found, Aborting Program")) << tmux.screen();
  ASSERT_TRUE(tmux.cut_notices_until("PROMPT")) << tmux.screen();
  // An abandoned choice must not fall through to creating a new table, as happens in an empty
  // folder.
  EXPECT_FALSE(std::filesystem::exists(folder.file("KELV.MDF")));
}

TEST_F(StartUpFilesTest, AChosenTableWithoutIndexesIsReindexedAndOpened) {
  make_table("ALPHA.MDF", false);
  make_table("BRAVO.MDF", false);
  tmux.start(folder.path().string(), "./kelv35", "echo PROMPT; sleep 30");
  ASSERT_TRUE(tmux.cut_notices_until("Choose A File, Or ESC To Abort")) << tmux.screen();
  // ALPHA.MDF comes first in the box, so one Down chooses BRAVO.MDF.
  tmux.keys("Down Enter");
  ASSERT_TRUE(tmux.cut_notices_until(kMainScreen)) << tmux.screen();
  EXPECT_NE(tmux.row(23).find("BRAVO.MDF  ║"), std::string::npos) << tmux.row(23);
  EXPECT_TRUE(has_indexes("BRAVO"));
  quit();
}

}  // namespace
}  // namespace kelv::test
