// Two writers on one table: the one that has it open holds it, the other is refused
// with nothing written; the lock goes with the holder, even when it is killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "runtime/error/error.hpp"
#include "runtime/io/held_file.hpp"
#include "runtime/io/replacing_write.hpp"
#include "runtime/table/table_file.hpp"
#include "table_fixture.hpp"

namespace kelv::rt {
namespace {

using test::file_bytes;

// A write that goes through gives false, and so does an Error of another sort, so the callers'
// EXPECT_TRUE catches both.
bool refused_as_held(const std::function<void()>& write) {
  try {
    write();
  } catch (const Error& e) {
    return io::held_elsewhere(e) && e.info().dos_error == io::kSharingViolation;
  }
  return false;
}

// Directory order is not fixed, so the names are sorted to let callers compare the whole list.
std::vector<std::string> names_in(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(TableLock, EveryWriterOfAHeldTableIsRefusedAndReadersStillRead) {
  test::TempDir dir;
  const std::string path = dir.file("T.DBF");
  WorkArea holder('A');
  test::make_named_table(holder, path, 3);
  io::FileSystem& fs = io::host_file_system();
  const std::string before = file_bytes(path);
  // The last two writers do not write to the path directly but replace the file there, so the
  // refusal has to cover replacement as well as opening.
  const std::pair<const char*, std::function<void()>> writers[] = {
      {"open for writing", [&] { TableFile::open(fs, path, true); }},
      {"create over it", [&] { TableFile::create(fs, path, test::small_fields()); }},
      {"replace it whole", [&] { io::write_all_replacing(fs, path, "other bytes"); }},
      {"build a table in its place",
       [&] { io::build_replacing(fs, path, [&](const std::string& temp) { TableFile::create(fs, temp, test::small_fields()); }); }},
  };
  for (const auto& [what, write] : writers) {
    EXPECT_TRUE(refused_as_held(write)) << what;
    // Compared after each attempt, because a create that emptied the file before being refused
    // would still pass the check above.
    EXPECT_EQ(file_bytes(path), before) << what;
  }
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"T.DBF"}) << "no temporary stays behind";
  EXPECT_EQ(TableFile::open(fs, path, false)->record_count(), 3u);

  // The holder's own pack replaces the file and keeps holding the new one.
  holder.go_to(2);
  holder.delete_record();
  holder.pack();
  // Pack puts a new file at the path. A lock left on the old one would let this second writer in.
  EXPECT_TRUE(refused_as_held([&] { TableFile::open(fs, path, true); }));
  holder.close();
  // After close the writer is let in, and the two records left show that the pack took effect.
  EXPECT_EQ(TableFile::open(fs, path, true)->record_count(), 2u);
}

TEST(TableLock, AnOpenThroughTheWorkAreaIsAnOpenErrorThatNamesTheTable) {
  test::TempDir dir;
  WorkArea holder('A');
  test::make_named_table(holder, dir.file("T.DBF"), 1);
  WorkArea second('B');
  try {
    second.open(io::host_file_system(), dir.file("T.DBF"));
    FAIL() << "opened";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::Open);
    EXPECT_TRUE(e.info().held_by_other);
    EXPECT_EQ(e.info().operation, "USE");  // the handlers' test for an abandoned open
    EXPECT_EQ(e.info().values, std::vector<std::string>{dir.file("T.DBF")});
  }
  // A refused open must leave the area with no table in use.
  EXPECT_FALSE(second.is_open());
}

TEST(TableLock, TheKernelDropsTheLockOfAKilledHolder) {
  test::TempDir dir;
  const std::string path = dir.file("T.DBF");
  {
    // The inner block closes the area before the fork. Otherwise the parent would still hold the
    // table and the child could not open it for writing.
    WorkArea area('A');
    test::make_named_table(area, path, 1);
  }
  // The child writes a byte once it has the table open, and the parent's read waits for it.
  // Without the pipe the parent might try the table before it is held.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto held = TableFile::open(io::host_file_system(), path, true);
    (void)!::write(ready[1], "x", 1);
    // The child stays here until it is killed, so held is not destroyed in the normal way and the
    // release has to come from the kernel.
    for (;;) ::pause();
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  EXPECT_TRUE(refused_as_held([&] { TableFile::open(io::host_file_system(), path, true); }));
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  // The child has been waited for by now, so its open files are gone and the table must be free.
  EXPECT_EQ(TableFile::open(io::host_file_system(), path, true)->record_count(), 1u);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"T.DBF"}) << "no lock file";
}

}  // namespace
}  // namespace kelv::rt
