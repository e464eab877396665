// Memory that runs out in the middle of a large piece of work: the failure comes out as
// std::bad_alloc for the caller to report, and the files stay as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>

#include "runtime/io/fault_injection.hpp"
#include "runtime/table/area_indexes.hpp"
#include "runtime/table/text_transfer.hpp"
#include "table_fixture.hpp"

namespace kelv::rt {
namespace {

using test::file_bytes;

// Runs an index build, a text import and a text export over one folder, first with allocations
// failing and then without. The constructor prepares the table, its text copy and both indexes
// through the host file system, so the injected failures touch only the works under test.
class AllocationFailure : public ::testing::Test {
 protected:
  AllocationFailure() {
    // This area is local so that the table is closed before a work opens it through the other file
    // system.
    WorkArea area('A');
    test::make_named_table(area, table(), 50);
    copy_to_delimited(area, {0, 1}, io::host_file_system(), dir.file("T.TXT"));
    AreaIndexes::rebuild(io::host_file_system(), area.table(), specs());
  }
  std::string table() const { return dir.file("T.DBF"); }
  std::vector<IndexSpec> specs() const { return {{dir.file("TA.IDX"), "name"}, {dir.file("TB.IDX"), "name+day"}}; }
  // Every file of the folder with its bytes.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      out[e.path().filename().string()] = file_bytes(e.path().string());
    return out;
  }
  static std::string names(const std::map<std::string, std::string>& files) {
    std::string out;
    for (const auto& [name, bytes] : files) out += name + " ";
    return out;
  }
  test::TempDir dir;
  io::FaultInjectingFileSystem fs{io::host_file_system()};
};

TEST_F(AllocationFailure, AnyLargeBufferThatCannotBeHadLeavesEveryFileAsItWas) {
  // Each work opens the table for itself, so a failure in one leaves no open object for the next.
  const std::pair<const char*, std::function<void()>> works[] = {
      {"index build",
       [&] {
         auto t = TableFile::open(fs, table(), false);
         AreaIndexes::rebuild(fs, *t, specs());
       }},
      {"text import",
       [&] {
         WorkArea area('D');
         area.open(fs, table());
         append_from_delimited(area, {0, 1}, fs, dir.file("T.TXT"));
       }},
      {"text export",
       [&] {
         WorkArea area('D');
         area.open(fs, table(), false);
         copy_to_delimited(area, {0, 1}, fs, dir.file("T.TXT"));
       }},
  };
  // One snapshot serves all three works, since none may change anything while allocations fail.
  const auto before = files();
  fs.fail_allocations_of(1);
  for (const auto& [what, work] : works) {
    EXPECT_THROW(work(), std::bad_alloc) << what;
    // The exception has already destroyed the work's own table object, so the bytes are read after
    // it is gone.
    const auto after = files();
    EXPECT_TRUE(after == before) << what << ": " << names(after);
  }
  // The same works must now succeed, which shows that the failures above came from the allocations
  // and not from their set-up. Files are not compared here, because the import really appends
  // records.
  fs.fail_allocations_of(0);
  for (const auto& [what, work] : works) EXPECT_NO_THROW(work()) << what;
}

}  // namespace
}  // namespace kelv::rt
