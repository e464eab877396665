/*
 * Strikes the writes of an append, a pack, a text copy and a structure copy one after another, and
 * checks what is left in the files. strike_each_write runs the change over a file system that
 * fails or crashes at a chosen write, then has the check read the result through the host file
 * system. A check whose table may have changed calls restore, so that the next round starts again
 * from r1, deleted r2 and r3. The round that is not struck skips the check and leaves the finished
 * change in place.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/error/error.hpp"
#include "runtime/io/fault_injection.hpp"
#include "runtime/table/structure_table.hpp"
#include "runtime/table/text_transfer.hpp"
#include "table_fixture.hpp"

namespace kelv::rt {
namespace {

using test::name_of;

// The names of all records, with * before the deleted ones, read through the real files.
std::string contents(const std::string& path) {
  // The area is local, so it lets go of the table on return and the caller can write the file
  // anew.
  WorkArea area('A');
  area.open(io::host_file_system(), path);
  std::string out;
  for (area.go_top(); !area.eof(); area.skip()) {
    if (area.deleted()) out += "*";
    out += name_of(area);
    out += " ";
  }
  return out;
}

// Runs `change` over a faulty file system that strikes at write 1, 2, ... until the
// change gets through untouched; `check` sees the files after each strike.
template <typename Arm, typename Change, typename Check>
void strike_each_write(Arm arm, Change change, Check check) {
  // The loop ends when nth is past the last write of the change. If a change makes four writes,
  // rounds 1 to 4 are struck and round 5 returns.
  for (std::uint64_t nth = 1;; ++nth) {
    // A new faulty file system for each round starts the count of writes afresh.
    io::FaultInjectingFileSystem faulty(io::host_file_system());
    arm(faulty, nth);
    bool struck = false;
    try {
      change(faulty);
    } catch (const io::SimulatedCrash&) {
      struck = true;
    } catch (const Error&) {
      struck = true;
    }
    // Returns before the check, so the completed result stays on disk; tests that look at the
    // files after this call depend on that.
    if (!struck) return;
    SCOPED_TRACE("struck at write " + std::to_string(nth));
    check();
    ASSERT_LT(nth, 50u) << "the change never got through";
  }
}

class Crash : public ::testing::Test {
 protected:
  void SetUp() override { restore(); }
  void restore() {
    WorkArea area('A');
    test::make_named_table(area, path, 3);
    area.go_to(2);
    area.delete_record();
  }
  // dir must stay above path: members are initialised in the order they are declared, and path is
  // built from dir.
  test::TempDir dir;
  std::string path = dir.file("T.DBF");
};

TEST_F(Crash, AppendLosesAtMostTheNewRecord) {
  // A record takes 25 bytes, so for a write of one record these stand for nothing, the deletion
  // mark alone, and a record torn near its end.
  for (std::size_t partial : {0u, 1u, 20u}) {
    SCOPED_TRACE("bytes written before the crash: " + std::to_string(partial));
    strike_each_write(
        [&](io::FaultInjectingFileSystem& fs, std::uint64_t nth) { fs.crash_at_write(nth, partial); },
        [&](io::FileSystem& fs) {
          WorkArea area('A');
          area.open(fs, path);
          area.append_blank();
          area.replace(0, "new");
        },
        [&] {
          const std::string seen = contents(path);
          // The ten characters cover the three old records with their separators. The size check
          // below leaves room for one more record, whether still blank or already named "new".
          EXPECT_EQ(seen.substr(0, 10), "r1 *r2 r3 ");
          EXPECT_LE(seen.size(), std::string("r1 *r2 r3 new ").size());
          restore();
        });
  }
}

TEST_F(Crash, AFullDiskDuringAppendIsReportedAndKeepsTheData) {
  strike_each_write(
      [](io::FaultInjectingFileSystem& fs, std::uint64_t nth) { fs.fail_write(nth, 3); },
      [&](io::FileSystem& fs) {
        WorkArea area('A');
        area.open(fs, path);
        area.append_blank();
      },
      [&] {
        EXPECT_EQ(contents(path).substr(0, 10), "r1 *r2 r3 ");
        restore();
      });
}

TEST_F(Crash, PackLeavesTheOldTableOrTheNewOne) {
  for (bool crash : {true, false}) {
    strike_each_write(
        [&](io::FaultInjectingFileSystem& fs, std::uint64_t nth) {
          crash ? fs.crash_at_write(nth, 5) : fs.fail_write(nth, 5);
        },
        [&](io::FileSystem& fs) {
          WorkArea area('A');
          area.open(fs, path);
          area.pack();
        },
        [&] {
          const std::string seen = contents(path);
          // A mixture such as "r1 r3 r3 " would mean the table was caught half packed.
          EXPECT_TRUE(seen == "r1 *r2 r3 " || seen == "r1 r3 ") << seen;
          restore();
        });
  }
  // The last round got through and was not restored, so the packed table is what remains.
  EXPECT_EQ(contents(path), "r1 r3 ");
}

TEST_F(Crash, AFailedTextCopyKeepsTheOldTextFile) {
  test::put_bytes(dir.file("OUT.TXT"), "old");
  // No restore is needed here: the check demands the old text, so the next round finds it
  // unchanged.
  strike_each_write(
      [](io::FaultInjectingFileSystem& fs, std::uint64_t nth) { fs.fail_write(nth); },
      [&](io::FileSystem& fs) {
        WorkArea area('A');
        area.open(fs, path, false);
        copy_to_delimited(area, {0}, fs, dir.file("OUT.TXT"));
      },
      [&] { EXPECT_EQ(test::file_bytes(dir.file("OUT.TXT")), "old"); });
  // r2 is marked deleted, yet it is copied like the others. Trailing blanks of the field are left
  // out inside the quotes.
  EXPECT_EQ(test::file_bytes(dir.file("OUT.TXT")), "\"r1\"\r\n\"r2\"\r\n\"r3\"\r\n");
}

// A structure table written over an older one: crashed or stopped by a full disk at any
// write, the old table stays whole and nothing of the new one is left beside it.
TEST_F(Crash, AStructureTableReplacesTheOldOneOnlyWhenComplete) {
  const std::string structure = dir.file("S.DBF");
  const std::string older = contents(path);
  std::filesystem::copy_file(path, structure);
  for (const bool crash : {true, false}) {
    // The crash pass ends with a finished structure table in this place, so the old table has to
    // be put back before the second pass.
    std::filesystem::copy_file(path, structure, std::filesystem::copy_options::overwrite_existing);
    strike_each_write(
        [&](io::FaultInjectingFileSystem& fs, std::uint64_t nth) {
          if (crash) fs.crash_at_write(nth, 5);
          else fs.fail_write(nth, 5);
        },
        [&](io::FileSystem& fs) {
          WorkArea area('A');
          area.open(fs, path, false);
          copy_structure_extended(area.table(), fs, structure);
        },
        [&] {
          EXPECT_EQ(contents(structure), older);
          // The temporary file is looked for after a failed write only, since a crash leaves the
          // program no chance to tidy up.
          if (!crash) {
            EXPECT_FALSE(std::filesystem::exists(structure + ".$$$"));
          }
        });
    // A structure table describes one field per record, so reading it back must give as many
    // entries as the small table has fields.
    EXPECT_EQ(read_structure_table(io::host_file_system(), structure).size(), test::small_fields().size());
  }
}

}  // namespace
}  // namespace kelv::rt
