#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <set>
#include <vector>

#include "runtime/index/index_format.hpp"
#include "runtime/index/page_pool.hpp"

namespace kelv::rt::index {
namespace {

// Across several blocks of growing size, every buffer is a whole page of its own, and a
// buffer given back is handed out again before new memory is taken.
TEST(PagePoolTest, BuffersNeverOverlapAndAreReused) {
  PagePool pool;
  std::vector<char*> taken;
  for (int i = 0; i < 1000; ++i) {
    char* p = pool.take();
    std::memset(p, i & 0xFF, kPageSize);
    taken.push_back(p);
  }
  for (int i = 0; i < 1000; ++i)
    for (std::size_t k = 0; k < kPageSize; k += 511)
      ASSERT_EQ(static_cast<unsigned char>(taken[i][k]), i & 0xFF) << i;
  std::set<char*> sorted(taken.begin(), taken.end());
  ASSERT_EQ(sorted.size(), taken.size());
  for (auto it = sorted.begin(); std::next(it) != sorted.end(); ++it)
    EXPECT_GE(*std::next(it) - *it, static_cast<std::ptrdiff_t>(kPageSize));

  pool.give_back(taken[10]);
  pool.give_back(taken[20]);
  const std::set<char*> again = {pool.take(), pool.take()};
  EXPECT_EQ(again, (std::set<char*>{taken[10], taken[20]}));
}

}  // namespace
}  // namespace kelv::rt::index
