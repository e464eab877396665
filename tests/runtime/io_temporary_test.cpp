// Temporary files: one suffix, held by their writer until renamed, and a leftover told
// from a file being written.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "runtime/error/error.hpp"
#include "runtime/io/fault_injection.hpp"
#include "runtime/io/replacing_write.hpp"
#include "runtime/io/temporary_file.hpp"
#include "support/temp_dir.hpp"

namespace kelv::rt::io {
namespace {

bool held_by_someone(const std::string& path) { return !host_file_system().open(path, OpenMode::ReadWrite)->try_lock(); }

void make_old(const std::string& path) {
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
}

TEST(TemporaryFile, TheNewFileIsHeldUntilItHasItsNameAndNoNameIsBuiltOnATemporary) {
  test::TempDir dir;
  FileSystem& fs = host_file_system();
  const std::string target = dir.file("TB.IDX");
  bool held_while_written = false;
  write_replacing(fs, target, [&](File& file) {
    file.write_at(0, "new", 3);
    held_while_written = held_by_someone(target + ".$$$");
  });
  EXPECT_TRUE(held_while_written);
  EXPECT_EQ(read_all(fs, target), "new");

  // A batch writing its files under temporary names before renaming them: each is written
  // where it is named. A crash in the middle leaves that one file, no name on a name.
  FaultInjectingFileSystem faulty(fs);
  faulty.crash_at_write(faulty.writes() + 1, 1);
  EXPECT_THROW(write_all_replacing(faulty, target + ".$$$", "batch"), SimulatedCrash);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"TB.IDX", "TB.IDX.$$$"}));
}

TEST(TemporaryFile, OnlyALeftoverNobodyHoldsAndNobodyWroteLatelyIsRemoved) {
  test::TempDir dir;
  FileSystem& fs = host_file_system();
  struct Case {
    const char* name;
    bool old, held, removed;
  };
  const Case cases[] = {
      {"T.MDF.$$$", true, false, true},     // a killed pack
      {"OUT.$$$", true, false, true},       // a killed import
      {"TA.IDX.$$$.$$$", true, false, true},
      {"RA071837.CMT.$$$", true, true, false},  // its writer is at work
      {"TB.IDX.$$$", false, false, false},  // just created, its writer about to lock it
      {"T.MDF", true, false, false},        // not a temporary
      {"T$$$", true, false, false},
  };
  std::vector<std::unique_ptr<File>> holders;
  for (const Case& c : cases) {
    auto file = fs.open(dir.file(c.name), OpenMode::Create);
    file->write_at(0, "x", 1);
    if (c.old) make_old(dir.file(c.name));
    if (c.held) {
      ASSERT_TRUE(file->try_lock());
      holders.push_back(std::move(file));
    }
  }
  remove_leftovers(fs, dir.path().string());
  for (const Case& c : cases) EXPECT_EQ(!fs.exists(dir.file(c.name)), c.removed) << c.name;

  // Only those the caller counts as its own.
  const std::string other = dir.file("OTHER.MDF.$$$");
  fs.open(other, OpenMode::Create);
  make_old(other);
  EXPECT_EQ(remove_leftovers(fs, dir.path().string(), [](const std::string& name) { return name.starts_with("T"); }),
            std::vector<std::string>{});
  EXPECT_TRUE(fs.exists(other));
}

}  // namespace
}  // namespace kelv::rt::io
