/*
 * Exercises the file layer on real files in temporary directories, with disk faults and crashes
 * simulated by a wrapper around the host file system. The tests check both sides of a failure: the
 * error thrown, and what is left on disk when read back through the host file system.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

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
  // Makes the first write through faulty fail. It must hit the temporary file, so that the old
  // contents stay whole and the half-written copy is removed.
  faulty.fail_write(1, 3);
  EXPECT_THROW(write_all_replacing(faulty, path, "new contents"), Error);
  EXPECT_EQ(read_all(host_file_system(), path), "old contents");
  EXPECT_FALSE(std::filesystem::exists(path + ".$$$"));
}

TEST(FileLayer, AFailedReplacingWriteNamesTheFileAskedForNeverItsTemporaryFile) {
  test::TempDir dir;
  const std::string path = dir.file("DATA.TXT");
  FaultInjectingFileSystem faulty(host_file_system());
  faulty.fail_write(1);
  try {
    write_all_replacing(faulty, path, "new contents");
    FAIL();
  } catch (const Error& e) {
    // A user knows only the path that was asked for, so neither the values nor the message may
    // show the name ending in .$$$.
    EXPECT_EQ(e.info().values, std::vector<std::string>{path});
    EXPECT_EQ(std::string(e.what()).find("$$$"), std::string::npos) << e.what();
  }
}

TEST(FileLayer, AReplacingWriteFollowsALinkAndWritesAFifoInPlace) {
  test::TempDir dir;
  write_all_replacing(host_file_system(), dir.file("REAL"), "old");
  std::filesystem::create_symlink(dir.file("REAL"), dir.file("LINK"));
  std::filesystem::create_symlink(dir.file("MISSING"), dir.file("DANGLING"));
  write_all_replacing(host_file_system(), dir.file("LINK"), "new");
  write_all_replacing(host_file_system(), dir.file("DANGLING"), "made");
  // Renaming a new file over LINK would replace the link itself. The write has to resolve the link
  // first and replace its target, or create the target where it is missing.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("LINK")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("DANGLING")));
  EXPECT_EQ(read_all(host_file_system(), dir.file("REAL")), "new");
  EXPECT_EQ(read_all(host_file_system(), dir.file("MISSING")), "made");

  const std::string fifo = dir.file("FIFO");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The reader must be there before the write, since opening a FIFO for writing waits for one.
  // O_NONBLOCK lets this end open at once with no writer yet.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  write_all_replacing(host_file_system(), fifo, "to the pipe");
  char got[32] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 11);
  ::close(reader);
  EXPECT_EQ(std::string(got), "to the pipe");
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  EXPECT_THROW(write_all_replacing(host_file_system(), dir.path().string(), "x"), Error);
}

TEST(FileLayer, OnlyRegularFilesOpenAndAFifoNeverBlocks) {
  test::TempDir dir;
  const std::string fifo = dir.file("FIFO");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Nobody holds the other end, so a plain open for reading would wait without end. The error has
  // to come from the kind of file.
  for (OpenMode mode : {OpenMode::Read, OpenMode::ReadWrite, OpenMode::Create}) {
    try {
      host_file_system().open(fifo, mode);
      ADD_FAILURE() << "opened a FIFO";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Open);
    }
  }
  EXPECT_EQ(host_file_system().kind(fifo), FileKind::Other);
  EXPECT_THROW(host_file_system().open(dir.path().string(), OpenMode::Read), Error);
}

TEST(FileLayer, SameFileSeesThroughLinks) {
  test::TempDir dir;
  write_all_replacing(host_file_system(), dir.file("A"), "a");
  // Same contents as A on purpose: same_file must compare which file it is, not what is in it.
  write_all_replacing(host_file_system(), dir.file("B"), "a");
  std::filesystem::create_symlink(dir.file("A"), dir.file("SOFT"));
  std::filesystem::create_hard_link(dir.file("A"), dir.file("HARD"));
  FileSystem& fs = host_file_system();
  EXPECT_TRUE(fs.same_file(dir.file("A"), dir.file("SOFT")));
  EXPECT_TRUE(fs.same_file(dir.file("A"), dir.file("HARD")));
  EXPECT_FALSE(fs.same_file(dir.file("A"), dir.file("B")));
  // A missing file is simply not the same; it does not throw.
  EXPECT_FALSE(fs.same_file(dir.file("A"), dir.file("NONE")));
}

// Past `ulimit -f` a write fails like a full disk instead of the signal ending the process.
TEST(FileLayer, AFileSizeLimitIsAFullDiskNotADeadProcess) {
  test::TempDir dir;
  // Runs in the child process of EXPECT_EXIT, because the lowered limit would otherwise hold for
  // every later test. The exit code tells the outcome: 0 for an Error with number 39, 1 for
  // another number, 2 when 10000 bytes went through a limit of 4096.
  const auto write_past_the_limit = [&] {
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 4096;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    try {
      host_file_system().open(dir.file("BIG"), OpenMode::Create)->write_at(0, std::string(10000, 'x').data(), 10000);
    } catch (const Error& e) {
      std::exit(e.info().dos_error == 39 ? 0 : 1);
    }
    std::exit(2);
  };
  EXPECT_EXIT(write_past_the_limit(), ::testing::ExitedWithCode(0), "");
}

TEST(FileLayer, NothingReachesTheFilesAfterACrash) {
  test::TempDir dir;
  FaultInjectingFileSystem faulty(host_file_system());
  auto file = faulty.open(dir.file("X"), OpenMode::Create);
  // The second write puts down one byte and then crashes: "ab" and the c of "cd" make "abc". Every
  // write after that must throw as well and leave the file alone.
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
    // The directory is missing as well as the file, and the number is still 2.
    EXPECT_EQ(e.info().dos_error, 2);
    ASSERT_EQ(e.info().values.size(), 1u);
  }
}

}  // namespace
}  // namespace kelv::rt::io
