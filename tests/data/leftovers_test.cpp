// Which table a temporary was written for, and a held table's temporaries spared.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <set>

#include "runtime/io/fault_injection.hpp"
#include "tables/chirp_csv.hpp"
#include "tables/leftovers.hpp"
#include "support/temp_dir.hpp"

namespace kelv::data {
namespace {

// Checks how leftover temporaries are matched to their table and when they may be deleted. A sweep
// takes either the temporaries of one named table or those of the whole folder, and spares those
// whose table is held under a lock. The last test crashes an import at each of its writes in turn
// and expects one sweep to leave nothing but the input.
TEST(Leftovers, EachTemporaryNamesItsTable) {
  // The letter before .IDX belongs to the index and runs to F, so RADIOG names no table, and A.IDX
  // has nothing left for a name. A comment file names its table only if the table's name follows
  // .CMT. The result is in upper case.
  const std::pair<const char*, const char*> cases[] = {
      {"RADIO.MDF.$$$", "RADIO.MDF"}, {"radioa.idx.$$$", "RADIO.MDF"}, {"RADIOF.IDX.$$$.$$$", "RADIO.MDF"},
      {"OUT.$$$", "OUT.MDF"},         {"RA071837.CMT.$$$", ""},         {"RADIOG.IDX.$$$", ""},
      {"A.IDX.$$$", ""},              {"ra071837.cmt.radio.mdf.$$$", "RADIO.MDF"},
  };
  for (const auto& [name, table] : cases) EXPECT_EQ(table_of_temporary(name), table) << name;
}

TEST(Leftovers, TheTemporariesOfAHeldTableStayAndTheOthersGo) {
  test::TempDir dir;
  auto& fs = rt::io::host_file_system();
  // Dated back ten minutes, so that a file which stays does so because of the hold and not because
  // it is new.
  const auto long_ago = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(10);
  for (const char* name : {"RADIO.MDF", "OTHER.MDF", "RADIOA.IDX.$$$", "OTHER.MDF.$$$", "OTHERB.IDX.$$$", "X.CMT.$$$"}) {
    std::ofstream(dir.file(name)) << "bytes";
    std::filesystem::last_write_time(dir.file(name), long_ago);
  }
  // A program that has RADIO.MDF open, its merge's new index written and not yet renamed.
  auto program = fs.open(dir.file("RADIO.MDF"), rt::io::OpenMode::ReadWrite);
  ASSERT_TRUE(program->try_lock());

  // Limited to one table, whose name matches in either case. X.CMT.$$$ names no table, so it waits
  // for the sweep of the whole folder.
  remove_leftovers(fs, dir.path().string(), "other.mdf");
  EXPECT_FALSE(std::filesystem::exists(dir.file("OTHER.MDF.$$$")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("OTHERB.IDX.$$$")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("X.CMT.$$$"))) << "not that table's";
  remove_leftovers(fs, dir.path().string());
  EXPECT_FALSE(std::filesystem::exists(dir.file("X.CMT.$$$")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("RADIOA.IDX.$$$")));
  // Closing the file gives up the lock, and the same sweep that spared the index now removes it.
  program.reset();
  remove_leftovers(fs, dir.path().string());
  EXPECT_FALSE(std::filesystem::exists(dir.file("RADIOA.IDX.$$$")));
}

TEST(Leftovers, AnImportsCommentFilesStayWhileItsNewTableIsHeld) {
  test::TempDir dir;
  auto& fs = rt::io::host_file_system();
  const auto long_ago = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(10);
  for (const char* name : {"NEW.MDF.$$$", "NE071837.CMT.NEW.MDF.$$$"}) {
    std::ofstream(dir.file(name)) << "bytes";
    std::filesystem::last_write_time(dir.file(name), long_ago);
  }
  // NEW.MDF does not exist yet: the lock is on the table's temporary, and it must protect the
  // comment files too.
  auto importing = fs.open(dir.file("NEW.MDF.$$$"), rt::io::OpenMode::ReadWrite);
  ASSERT_TRUE(importing->try_lock());
  remove_leftovers(fs, dir.path().string(), "NEW.MDF");
  remove_leftovers(fs, dir.path().string());
  EXPECT_TRUE(std::filesystem::exists(dir.file("NE071837.CMT.NEW.MDF.$$$")));
  importing.reset();
  remove_leftovers(fs, dir.path().string(), "new.mdf");
  EXPECT_FALSE(std::filesystem::exists(dir.file("NE071837.CMT.NEW.MDF.$$$")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("NEW.MDF.$$$")));
}

TEST(Leftovers, AnImportKilledAtAnyWriteLeavesNoCommentFileButTemporariesThatGo) {
  test::TempDir dir;
  auto& host = rt::io::host_file_system();
  const std::string csv = dir.file("IN.CSV"), table = dir.file("NEW.MDF");
  std::ofstream(csv) << "Location,Name,Frequency,Comment\r\n"
                        "1,Tower,118.300000,A comment far longer than the fifty characters DOORCOMM holds\r\n"
                        "2,Ground,121.900000,Another comment far longer than the fifty characters DOORCOMM holds\r\n";
  auto names = [&] {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) out.insert(e.path().filename().string());
    return out;
  };
  // A run without a fault, to learn how many writes the import makes; that number bounds the loop
  // below.
  rt::io::FaultInjectingFileSystem counting(host);
  ExchangeWarnings warnings;
  chirp_import(counting, csv, table, false, warnings);
  ASSERT_EQ(names().size(), 4u);  // the CSV, the table and its two comment files
  const std::uint64_t writes = counting.writes();
  for (std::uint64_t crash = 1; crash <= writes; ++crash) {
    // Each round starts from the input alone. names() returns a finished set, so deleting files
    // does not disturb the loop.
    for (const std::string& name : names())
      if (name != "IN.CSV") std::filesystem::remove(dir.file(name));
    // New for each round, so its count starts again and crash means the same write as in the
    // counted run.
    rt::io::FaultInjectingFileSystem fs(host);
    fs.crash_at_write(crash);
    EXPECT_THROW(chirp_import(fs, csv, table, false, warnings), rt::io::SimulatedCrash) << crash;
    const auto long_ago = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(10);
    for (const std::string& name : names()) {
      // Holds for the last write as well: no file may have its final name before all bytes are
      // written.
      EXPECT_TRUE(name == "IN.CSV" || name.ends_with(".$$$")) << name << " at write " << crash;
      std::filesystem::last_write_time(dir.file(name), long_ago);
    }
    remove_leftovers(host, dir.path().string(), "NEW.MDF");
    EXPECT_EQ(names(), std::set<std::string>{"IN.CSV"}) << crash;
  }
}

}  // namespace
}  // namespace kelv::data
