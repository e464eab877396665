#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <thread>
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

// Keys of width c.width, in a scrambled record order, and the records in key order
// (equal keys by record number).
std::vector<std::string> keys_of(const Case& c, std::vector<RecNo>& in_order) {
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
  in_order.resize(c.records);
  std::iota(in_order.begin(), in_order.end(), RecNo{1});
  std::stable_sort(in_order.begin(), in_order.end(), [&](RecNo a, RecNo b) { return keys[a - 1] < keys[b - 1]; });
  return keys;
}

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
    std::vector<RecNo> expected;
    const std::vector<std::string> keys = keys_of(c, expected);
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

// Keys sorted in many runs, many of them equal, read by cursors that start anywhere (on
// threads of their own, as the leaves of a build are filled): each reads what the order
// holds from its place on, from the places where it starts without skipping most of all.
TEST(SortedKeysTest, ACursorReadsTheOrderFromItsPlaceOn) {
  const Case c{"many runs", 12, 40000, 4, 60};
  std::vector<RecNo> expected;
  const std::vector<std::string> keys = keys_of(c, expected);
  test::TempDir dir;
  const KeySpill spill{.fs = &io::host_file_system(), .path = dir.file("K.$$$"), .run_bytes = 997 * c.width};
  SortedKeys sorted(c.records, c.width, [&](RecNo rec, char* out) { keys[rec - 1].copy(out, c.width); }, &spill);
  ASSERT_TRUE(sorted.in_order_only());
  std::vector<std::size_t> places = {1, 255, 4097, 12345, 39998, 39999};
  ASSERT_GT(sorted.cursor_starts().size(), 5u);
  for (const std::uint64_t start : sorted.cursor_starts()) places.push_back(start);
  std::vector<std::string> failures(places.size());
  std::vector<std::thread> threads;
  for (std::size_t p = 0; p < places.size(); ++p)
    threads.emplace_back([&, p] {
      SortedKeys::Cursor cursor(sorted, places[p]);
      std::string out(c.width, '\0');
      for (std::size_t i = places[p]; i < std::min<std::size_t>(c.records, places[p] + 3000); ++i) {
        const RecNo rec = cursor.next(out.data());
        if (rec != expected[i] || out != keys[rec - 1]) {
          failures[p] = "from " + std::to_string(places[p]) + ", wrong at " + std::to_string(i);
          return;
        }
      }
    });
  for (std::thread& t : threads) t.join();
  for (const std::string& f : failures) EXPECT_EQ(f, "");
}

}  // namespace
}  // namespace kelv::rt::index
