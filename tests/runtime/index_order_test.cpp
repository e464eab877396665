#include <gtest/gtest.h>

#include "runtime/index/index_order.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/index_fixture.hpp"
#include "support/temp_dir.hpp"

namespace kelv::rt::index {
namespace {

class IndexOrderTest : public ::testing::Test {
 protected:
  io::FileSystem& fs = io::host_file_system();
  test::TempDir dir;
  std::string path = dir.file("KELVF.IDX");
  test::FakeTable table{3};

  std::unique_ptr<IndexOrder> open(OpenStatus* found = nullptr, std::uint64_t stamp = 1) {
    return IndexOrder::open_or_build(fs, path, "position", 3, &test::FakeTable::key_of, table, stamp, found);
  }
  static std::vector<RecNo> forward(IndexOrder& o) {
    std::vector<RecNo> recs;
    for (RecNo r = o.first(); r != 0; r = o.next()) recs.push_back(r);
    return recs;
  }
  static std::vector<RecNo> backward(IndexOrder& o) {
    std::vector<RecNo> recs;
    for (RecNo r = o.last(); r != 0; r = o.prev()) recs.push_back(r);
    return recs;
  }
  // Appends to the table and tells the order, as a work area does.
  RecNo append(IndexOrder& o, const char* key) {
    const RecNo rec = table.add(key);
    o.appended(rec, table.record(rec));
    return rec;
  }
  void replace(IndexOrder& o, RecNo rec, const char* key) {
    const std::string old(table.record(rec));
    table.set(rec, key);
    o.replaced(rec, old, table.record(rec));
  }
};

TEST_F(IndexOrderTest, BuildsWhenMissingAndWalksBothWays) {
  for (const char* k : {"30", "10", "20", "10"}) table.add(k);
  OpenStatus found;
  auto order = open(&found);
  EXPECT_EQ(found, OpenStatus::Missing);
  EXPECT_EQ(forward(*order), (std::vector<RecNo>{2, 4, 3, 1}));
  EXPECT_EQ(backward(*order), (std::vector<RecNo>{1, 3, 4, 2}));
  // Past the end, a step back lands on the last record; before the start, a step on
  // lands on the first.
  EXPECT_EQ(order->prev(), 0u);
  EXPECT_EQ(order->next(), 2u);
  forward(*order);
  EXPECT_EQ(order->next(), 0u);
  EXPECT_EQ(order->prev(), 1u);
}

TEST_F(IndexOrderTest, OrderAfterAppendsAndReplaces) {
  for (const char* k : {"30", "10", "20"}) table.add(k);
  auto order = open();
  append(*order, "15");                                    // 4
  append(*order, "10");                                    // 5: after the older 10
  EXPECT_EQ(forward(*order), (std::vector<RecNo>{2, 5, 4, 3, 1}));
  replace(*order, 2, "99");
  EXPECT_EQ(forward(*order), (std::vector<RecNo>{5, 4, 3, 1, 2}));
  // Standing on a record whose key moves: after position_at it walks on from there.
  EXPECT_EQ(order->seek("15"), 4u);
  replace(*order, 4, "25");
  order->position_at(4);
  EXPECT_EQ(order->next(), 1u);
  EXPECT_EQ(order->prev(), 4u);
  EXPECT_EQ(order->prev(), 3u);
}

TEST_F(IndexOrderTest, WalkGoesOnAcrossChangesElsewhere) {
  for (int i = 0; i < 500; ++i) table.add(std::to_string(100 + i).c_str());
  auto order = open();
  EXPECT_EQ(order->seek("2"), 101u);  // key 200
  for (int i = 0; i < 300; ++i) append(*order, "000");   // splits leaves under the cursor
  EXPECT_EQ(order->next(), 102u);
  EXPECT_EQ(order->seek("9"), 0u);
  EXPECT_EQ(order->prev(), 500u);
}

TEST_F(IndexOrderTest, StaleIndexIsRebuiltOnOpen) {
  for (const char* k : {"B", "A"}) table.add(k);
  {
    auto order = open();
    order->flush(1);
  }
  OpenStatus found;
  EXPECT_EQ(forward(*open(&found)), (std::vector<RecNo>{2, 1}));
  EXPECT_EQ(found, OpenStatus::Ok);
  // Another program rewrote the table: a new stamp and a changed record.
  table.set(1, "0");
  EXPECT_EQ(forward(*open(&found, 2)), (std::vector<RecNo>{1, 2}));
  EXPECT_EQ(found, OpenStatus::DoesNotFit);
}

TEST_F(IndexOrderTest, ResetRebuildsFromTheTable) {
  for (const char* k : {"B", "A", "C"}) table.add(k);
  auto order = open();
  table.set(3, "0");
  table.add("AA");
  order->reset();
  EXPECT_EQ(forward(*order), (std::vector<RecNo>{3, 2, 4, 1}));
}

}  // namespace
}  // namespace kelv::rt::index
