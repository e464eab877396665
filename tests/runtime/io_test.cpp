#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/error/error.hpp"
#include "runtime/io/fault_injection.hpp"
#include "support/temp_dir.hpp"

namespace kelv::rt::io {
namespace {

TEST(FileLayer, ReplacingWriteKeepsOldFileWhenTheDiskFills) {
  test::TempDir dir;
  const std::string path = dir.file("DATA.TXT");
  write_all_replacing(host_file_system(), path, "old contents");

  FaultInjectingFileSystem faulty(host_file_system());
  faulty.fail_write(1, 3);
  EXPECT_THROW(write_all_replacing(faulty, path, "new contents"), Error);
  EXPECT_EQ(read_all(host_file_system(), path), "old contents");
  EXPECT_FALSE(std::filesystem::exists(path + ".$$$"));
}

TEST(FileLayer, NothingReachesTheFilesAfterACrash) {
  test::TempDir dir;
  FaultInjectingFileSystem faulty(host_file_system());
  auto file = faulty.open(dir.file("X"), OpenMode::Create);
  faulty.crash_at_write(2, 1);
  file->write_at(0, "ab", 2);
  EXPECT_THROW(file->write_at(2, "cd", 2), SimulatedCrash);
  EXPECT_THROW(file->write_at(4, "ef", 2), SimulatedCrash);
  EXPECT_EQ(read_all(host_file_system(), dir.file("X")), "abc");
}

TEST(FileLayer, OpenOfAMissingFileIsAnOpenErrorWithTheDosNumber) {
  try {
    host_file_system().open("/nonexistent/dir/FILE.MDF", OpenMode::Read);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::Open);
    EXPECT_EQ(e.info().dos_error, 2);
    ASSERT_EQ(e.info().values.size(), 1u);
  }
}

}  // namespace
}  // namespace kelv::rt::io
