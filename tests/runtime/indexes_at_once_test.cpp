// The indexes built at once from one pass are, byte for byte, those built one by one,
// whether on one thread or several, with the keys in memory or sorted in runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "runtime/index/index_format.hpp"
#include "runtime/index/index_order.hpp"
#include "runtime/io/fault_injection.hpp"
#include "runtime/table/indexes_at_once.hpp"
#include "runtime/table/table_records.hpp"
#include "table_fixture.hpp"

namespace kelv::test {
namespace {

// The file without the moment its table's state was taken (and the header's checksum
// over it): a build at another moment writes another one.
std::string without_moment(std::string bytes) {
  const std::size_t taken_at = 80;
  if (bytes.size() < rt::index::kPageSize) return bytes;
  bytes.replace(taken_at, 8, 8, '\0');
  bytes.replace(rt::index::kPageSize - 4, 4, 4, '\0');
  return bytes;
}

// A table whose keys mostly have equals and long shared beginnings.
void make_table(rt::WorkArea& area, const std::string& path, int records) {
  area.create(rt::io::host_file_system(), path,
              {{"NAME", rt::FieldType::Character, 12, 0},
               {"FREQ", rt::FieldType::Character, 6, 0},
               {"GRP", rt::FieldType::Character, 4, 0},
               {"POS", rt::FieldType::Character, 3, 0}});
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&](std::uint64_t below) {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return state % below;
  };
  for (int i = 0; i < records; ++i) {
    area.append_blank();
    area.replace(0, "Agency " + std::to_string(next(40)));
    area.replace(1, std::to_string(150 + next(9)));
    if (next(3) > 0) area.replace(2, next(2) ? "FIRE" : "EMS");
    if (next(4) == 0) area.replace(3, std::to_string(next(50)));
    if (next(10) == 0) area.delete_record();
  }
}

const std::vector<std::string> kKeys = {"name+freq", "freq+name", "grp+name+freq", "pos", "freq"};
// Sorted in runs and on several threads: every way the build writes.
constexpr rt::AtOnce kInRuns{.parts = 7, .spill_budget = 9000, .run_bytes = 4000};

std::vector<rt::IndexSpec> specs_in(const TempDir& dir, const std::string& stem) {
  std::vector<rt::IndexSpec> specs;
  for (std::size_t k = 0; k < kKeys.size(); ++k) specs.push_back({dir.file(stem + std::to_string(k) + ".IDX"), kKeys[k]});
  return specs;
}

std::map<std::string, std::string> files_in(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    files[e.path().filename().string()] = file_bytes(e.path().string());
  return files;
}

TEST(IndexesAtOnce, WriteWhatTheBuildOfEachIndexOnItsOwnWrites) {
  TempDir dir;
  rt::io::FileSystem& fs = rt::io::host_file_system();
  rt::WorkArea area('A');
  make_table(area, dir.file("T.DBF"), 5000);
  const std::vector<std::string>& keys = kKeys;
  const std::vector<rt::IndexSpec> specs = specs_in(dir, "T"), alone = specs_in(dir, "S");
  rt::TableFile& table = area.table();
  rt::TableRecords records(table);
  for (const rt::IndexSpec& spec : alone) {
    rt::expr::RecordKey key(spec.key_expression, rt::field_slots(table), table.record_length());
    rt::index::IndexOrder::build(
        fs, spec.path, spec.key_expression, static_cast<std::uint32_t>(key.width()),
        [&](std::string_view record) { return key.key_of(record); }, records, table.change_stamp(),
        table.file_state());
  }
  const struct {
    const char* name;
    rt::AtOnce shape;
  } shapes[] = {
      {"one thread", {.parts = 1}},
      {"five threads", {.parts = 5}},
      {"seven threads, sorted in runs", kInRuns},
      {"one thread, sorted in runs", {.parts = 1, .spill_budget = 9000, .run_bytes = 4000}},
  };
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.name);
    std::vector<std::size_t> built;
    rt::build_indexes_at_once(fs, table, specs, shape.shape, [&](std::size_t n) { built.push_back(n); });
    EXPECT_EQ(built, (std::vector<std::size_t>{1, 2, 3, 4, 5}));
    for (std::size_t k = 0; k < keys.size(); ++k) {
      const std::string ours = file_bytes(specs[k].path);
      ASSERT_GT(ours.size(), rt::index::kPageSize) << keys[k];
      EXPECT_TRUE(without_moment(ours) == without_moment(file_bytes(alone[k].path))) << keys[k];
    }
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 11) << "a spill file was left";
}

// Every file is made durable and named only once all are written: a write that fails
// anywhere leaves every index as it was and nothing beside them.
TEST(IndexesAtOnce, AWriteThatFailsAnywhereLeavesEveryIndexAsItWas) {
  TempDir dir;
  rt::WorkArea area('A');
  make_table(area, dir.file("T.DBF"), 1500);
  const std::vector<rt::IndexSpec> specs = specs_in(dir, "T");
  rt::build_indexes_at_once(rt::io::host_file_system(), area.table(), specs, kInRuns);
  area.append_blank();
  area.replace(0, "Agency 7");
  const auto before = files_in(dir);
  rt::io::FaultInjectingFileSystem counting(rt::io::host_file_system());
  rt::build_indexes_at_once(counting, area.table(), specs, kInRuns);
  const std::uint64_t writes = counting.writes();
  ASSERT_GT(writes, 20u);
  for (const auto& [name, bytes] : before) put_bytes(dir.file(name), bytes);
  for (std::uint64_t nth = 1; nth <= writes; ++nth) {
    rt::io::FaultInjectingFileSystem faulty(rt::io::host_file_system());
    faulty.fail_write(nth);
    EXPECT_THROW(rt::build_indexes_at_once(faulty, area.table(), specs, kInRuns), rt::Error) << nth;
    ASSERT_TRUE(files_in(dir) == before) << "failed at write " << nth;
  }
}

}  // namespace
}  // namespace kelv::test
