#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "runtime/index/sorted_keys.hpp"
#include "support/temp_dir.hpp"

namespace kelv::rt::index {
namespace {

struct Case {
  const char* name;
  std::size_t width;
  std::uint32_t records;
  std::size_t shared;  // bytes every key begins with alike
  int distinct;        // different tails, so most keys have equals
};

// Keys of a few kinds, in a scrambled record order: the order taken back is the memcmp
// order of the keys, equal keys by record number, whichever sort a range takes (small
// ranges, large ones, runs of equal beginnings that are sorted again further on), in
// memory or sorted in runs through a spill file that leaves nothing in its folder.
TEST(SortedKeysTest, GivesTheKeysInByteOrderAndEqualKeysInRecordOrder) {
  const Case cases[] = {
      {"tiny keys", 3, 3000, 0, 200},      {"one word", 8, 3000, 2, 700},     {"few records", 20, 40, 10, 7},
      {"long shared start", 35, 5000, 27, 300}, {"all alike", 12, 1500, 12, 1}, {"every key differs", 16, 2000, 0, 1 << 30},
      {"tail past a word", 13, 4000, 9, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> keys(c.records);
    std::uint64_t state = 88172645463325252ull;
    for (std::uint32_t i = 0; i < c.records; ++i) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      std::string key(c.shared, 'K');
      std::uint64_t tail = state % static_cast<std::uint64_t>(c.distinct);
      while (key.size() < c.width) {
        key += static_cast<char>(tail % 3 == 0 ? ' ' : 0x20 + tail % 200);
        tail /= 3;
      }
      keys[i] = key.substr(0, c.width);
    }
    std::vector<RecNo> expected(c.records);
    std::iota(expected.begin(), expected.end(), RecNo{1});
    std::stable_sort(expected.begin(), expected.end(), [&](RecNo a, RecNo b) { return keys[a - 1] < keys[b - 1]; });
    for (const std::size_t run_records : {std::size_t{0}, std::size_t{97}, std::size_t{c.records / 2 + 1}}) {
      SCOPED_TRACE(run_records);
      test::TempDir dir;
      const KeySpill spill{.fs = &io::host_file_system(), .path = dir.file("K.$$$"), .run_bytes = run_records * c.width};
      SortedKeys sorted(
          c.records, c.width, [&](RecNo rec, char* out) { keys[rec - 1].copy(out, c.width); },
          run_records ? &spill : nullptr);
      sorted.sort();
      EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
      std::string out(c.width, '\0');
      for (std::uint32_t i = 0; i < c.records; ++i) {
        const RecNo rec = sorted.take(i, out.data());
        ASSERT_EQ(rec, expected[i]) << "at " << i;
        ASSERT_EQ(out, keys[rec - 1]) << "at " << i;
      }
    }
  }
}

}  // namespace
}  // namespace kelv::rt::index
