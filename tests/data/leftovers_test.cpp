// Which table a temporary was written for, and a held table's temporaries spared.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "tables/leftovers.hpp"
#include "support/temp_dir.hpp"

namespace kelv::data {
namespace {

TEST(Leftovers, EachTemporaryNamesItsTable) {
  const std::pair<const char*, const char*> cases[] = {
      {"RADIO.MDF.$$$", "RADIO.MDF"}, {"radioa.idx.$$$", "RADIO.MDF"}, {"RADIOF.IDX.$$$.$$$", "RADIO.MDF"},
      {"OUT.$$$", "OUT.MDF"},         {"RA071837.CMT.$$$", ""},         {"RADIOG.IDX.$$$", ""},
      {"A.IDX.$$$", ""},
  };
  for (const auto& [name, table] : cases) EXPECT_EQ(table_of_temporary(name), table) << name;
}

TEST(Leftovers, TheTemporariesOfAHeldTableStayAndTheOthersGo) {
  test::TempDir dir;
  auto& fs = rt::io::host_file_system();
  const auto long_ago = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(10);
  for (const char* name : {"RADIO.MDF", "OTHER.MDF", "RADIOA.IDX.$$$", "OTHER.MDF.$$$", "OTHERB.IDX.$$$", "X.CMT.$$$"}) {
    std::ofstream(dir.file(name)) << "bytes";
    std::filesystem::last_write_time(dir.file(name), long_ago);
  }
  // A program that has RADIO.MDF open, its merge's new index written and not yet renamed.
  auto program = fs.open(dir.file("RADIO.MDF"), rt::io::OpenMode::ReadWrite);
  ASSERT_TRUE(program->try_lock());

  remove_leftovers(fs, dir.path().string(), "other.mdf");
  EXPECT_FALSE(std::filesystem::exists(dir.file("OTHER.MDF.$$$")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("OTHERB.IDX.$$$")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("X.CMT.$$$"))) << "not that table's";
  remove_leftovers(fs, dir.path().string());
  EXPECT_FALSE(std::filesystem::exists(dir.file("X.CMT.$$$")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("RADIOA.IDX.$$$")));
  program.reset();
  remove_leftovers(fs, dir.path().string());
  EXPECT_FALSE(std::filesystem::exists(dir.file("RADIOA.IDX.$$$")));
}

}  // namespace
}  // namespace kelv::data
