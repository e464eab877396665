// The indexes built at once from one pass are, byte for byte, those built one by one,
// whether on one thread or several, with the keys in memory or sorted in runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/index/index_format.hpp"
#include "runtime/index/index_order.hpp"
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

TEST(IndexesAtOnce, WriteWhatTheBuildOfEachIndexOnItsOwnWrites) {
  TempDir dir;
  rt::io::FileSystem& fs = rt::io::host_file_system();
  rt::WorkArea area('A');
  area.create(fs, dir.file("T.DBF"), {{"NAME", rt::FieldType::Character, 12, 0},
                                      {"FREQ", rt::FieldType::Character, 6, 0},
                                      {"GRP", rt::FieldType::Character, 4, 0},
                                      {"POS", rt::FieldType::Character, 3, 0}});
  // Few distinct values, so that most keys have equals and long shared beginnings.
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&](std::uint64_t below) {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return state % below;
  };
  for (int i = 0; i < 5000; ++i) {
    area.append_blank();
    area.replace(0, "Agency " + std::to_string(next(40)));
    area.replace(1, std::to_string(150 + next(9)));
    if (next(3) > 0) area.replace(2, next(2) ? "FIRE" : "EMS");
    if (next(4) == 0) area.replace(3, std::to_string(next(50)));
    if (next(10) == 0) area.delete_record();
  }
  const std::vector<std::string> keys = {"name+freq", "freq+name", "grp+name+freq", "pos", "freq"};
  std::vector<rt::IndexSpec> specs, alone;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    specs.push_back({dir.file("T" + std::to_string(k) + ".IDX"), keys[k]});
    alone.push_back({dir.file("S" + std::to_string(k) + ".IDX"), keys[k]});
  }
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
      {"seven threads, sorted in runs", {.parts = 7, .spill_budget = 9000, .run_bytes = 4000}},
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

}  // namespace
}  // namespace kelv::test
