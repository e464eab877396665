/*
 * Checks that a bitmap of the records passing a filter agrees with testing each record directly.
 * The fixture's filter compares the table's one field with a variable, read through a watch whose
 * fingerprint shows the bitmap that the variable has changed. Changes to the table must instead be
 * told to it, through replaced(), appended() or reset(). The last test compares a bitmap filled
 * from an index file with one filled by testing records.
 */
#include <gtest/gtest.h>

#include <map>

#include "runtime/expr/expression.hpp"
#include "runtime/expr/record_scope.hpp"
#include "runtime/expr/variable_watch.hpp"
#include "runtime/index/index_file.hpp"
#include "runtime/index/passing_records.hpp"
#include "runtime/io/file_system.hpp"
#include "runtime/index_fixture.hpp"
#include "support/temp_dir.hpp"

namespace kelv::rt::index {
namespace {

// Binds one name and returns an empty accessor for others. The accessor reads value at each call,
// so a test can change it after the filter is parsed.
class OneVariable final : public expr::Scope {
 public:
  std::string value;
  expr::Accessor bind(std::string_view name) override {
    if (name != "group_open") return {};
    return [this] { return expr::Value::of_text(value); };
  }
};

// The group filter over a table whose one field is the group, answered by the bitmap and
// checked against evaluating the filter at each record.
class PassingRecordsTest : public ::testing::Test {
 protected:
  test::FakeTable table{10};
  OneVariable group_open;
  // The order of these members matters: each uses ones above it, and parse() binds names through a
  // scope that must already be complete.
  expr::VariableWatch watch{group_open};
  expr::RecordScope scope{{{"group", 1, 10, 'C'}}, &watch};
  expr::Expression filter = expr::Expression::parse("group=group_open", scope);
  PassingRecords bitmap{table,
                        [this](std::string_view r) {
                          scope.set_record(r);
                          return filter.test();
                        },
                        [this] { return watch.fingerprint(); }};

  void expect_same_as_evaluating() {
    std::vector<RecNo> expected;
    for (RecNo r = 1; r <= table.record_count(); ++r) {
      scope.set_record(table.record(r));
      if (filter.test()) expected.push_back(r);
    }
    std::vector<RecNo> forward, backward;
    // Record numbers start at 1, so 0 both starts and ends a walk in either direction. Inserting
    // at the front puts the backward walk in ascending order too.
    for (RecNo r = bitmap.next_after(0); r != 0; r = bitmap.next_after(r)) forward.push_back(r);
    for (RecNo r = bitmap.prev_before(0); r != 0; r = bitmap.prev_before(r)) backward.insert(backward.begin(), r);
    EXPECT_EQ(forward, expected);
    EXPECT_EQ(backward, expected);
    EXPECT_EQ(bitmap.count(), expected.size());
  }
};

TEST_F(PassingRecordsTest, FollowsVariableAndRecordChanges) {
  for (int i = 0; i < 200; ++i) table.add(i % 3 == 0 ? "FIRE DEPT" : (i % 3 == 1 ? "FIREWORKS" : "POLICE"));
  group_open.value = "FIRE";
  expect_same_as_evaluating();
  group_open.value = "POLICE";  // read anew: the bitmap is computed again
  expect_same_as_evaluating();
  group_open.value = "";
  EXPECT_EQ(bitmap.count(), 200u);
  group_open.value = "FIREW";
  expect_same_as_evaluating();
  // Changes told by the table: a record moves into the group, one out, one appended.
  std::string old(table.record(64));
  // old is a copy because record() returns a view into the string that set() replaces. The
  // variable keeps its value, so the fingerprint gives no cue to recompute. Of the 67 records with
  // FIREWORKS, 2 leaves while 64 and 201 join, making 68.
  table.set(64, "FIREWORKS");
  bitmap.replaced(64, old, table.record(64));
  old = table.record(2);
  table.set(2, "POLICE");
  bitmap.replaced(2, old, table.record(2));
  const RecNo added = table.add("FIREWORKS");
  bitmap.appended(added, table.record(added));
  expect_same_as_evaluating();
  EXPECT_TRUE(bitmap.passes(201));
  EXPECT_FALSE(bitmap.passes(2));
  EXPECT_FALSE(bitmap.passes(0));
  EXPECT_FALSE(bitmap.passes(500));
}

TEST_F(PassingRecordsTest, EmptyTableAndNoPassingRecord) {
  group_open.value = "FIRE";
  EXPECT_EQ(bitmap.next_after(0), 0u);
  EXPECT_EQ(bitmap.prev_before(0), 0u);
  for (int i = 0; i < 70; ++i) table.add("POLICE");
  // The records were added without calling appended(), so the bitmap has to be reset to take them
  // in.
  bitmap.reset();
  EXPECT_EQ(bitmap.next_after(0), 0u);
  EXPECT_EQ(bitmap.prev_before(0), 0u);
  EXPECT_EQ(bitmap.count(), 0u);
}

// The group filter answered through an index on the group gives the same records.
TEST(PassingRecordsThroughAnIndex, SameRecordsAsTestingEach) {
  test::TempDir dir;
  test::FakeTable table(10);
  for (int i = 0; i < 300; ++i) table.add(i % 4 == 0 ? "FIRE DEPT" : (i % 4 == 1 ? "FIREWORKS" : "POLICE"));
  const std::string path = dir.file("KELVE.IDX");
  IndexFile::build(io::host_file_system(), path, IndexIdentity{"group", 10, 300, 1, {}},
                   [&](RecNo rec, char* out) { table.build_keys(rec, out); });
  OpenResult opened = IndexFile::open(io::host_file_system(), path, IndexIdentity{"group", 10, 300, 1, {}});
  ASSERT_EQ(opened.status, OpenStatus::Ok);
  std::string group_open = "FIRE";
  auto passes = [&](std::string_view r) { return r.substr(1, group_open.size()) == group_open; };
  PassingRecords tested(table, passes, [&] { return group_open; });
  // Takes its records from the index, which marks those whose key starts with group_open. The
  // lambdas capture the variable by reference, so they follow the loop: FIRE marks 150 records,
  // FIREW 75, NONE none.
  PassingRecords indexed(table, passes, [&] { return group_open; },
                         [&](const std::function<void(RecNo)>& mark) {
                           opened.index->for_each_with_prefix(group_open, mark);
                         });
  for (const char* g : {"FIRE", "FIREW", "POLICE", "", "NONE"}) {
    group_open = g;
    EXPECT_EQ(indexed.count(), tested.count()) << g;
    for (RecNo r = 1; r <= 300; ++r) ASSERT_EQ(indexed.passes(r), tested.passes(r)) << g << " " << r;
  }
}

}  // namespace
}  // namespace kelv::rt::index
