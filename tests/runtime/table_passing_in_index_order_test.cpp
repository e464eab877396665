// The passing records in index order, sorted or walked, against a work area's filtered walk.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "area_index_fixture.hpp"
#include "runtime/table/passing_in_index_order.hpp"
#include "runtime/table/table_records.hpp"

namespace kelv::test {
namespace {

using rt::RecNo;

class PassingInIndexOrderTest : public AreaIndexTest {
 protected:
  // A table of `rows` with its indexes, its area in order 1.
  void make_indexed(const std::vector<Row>& rows) {
    make(rows);
    rt::AreaIndexes::rebuild(fs(), area.table(), specs());
    order1 = rt::AreaIndexes::open_fitting(fs(), area.table(), specs()[0], 64);
    ASSERT_TRUE(order1);
    open_indexes();
    area.set_controlling(1);
  }
  std::vector<RecNo> passing(const char* filter, std::size_t sort_at_most, std::size_t parts) {
    rt::RecordCondition condition(filter, rt::field_slots(area.table()), nullptr);
    rt::expr::RecordKey key("name+freq", rt::field_slots(area.table()), area.table().record_length());
    std::vector<RecNo> got;
    rt::for_each_passing_in_index_order(area.table(), condition, key, *order1, sort_at_most,
                                        [&](RecNo rec) { got.push_back(rec); }, parts);
    return got;
  }
  std::unique_ptr<rt::index::IndexFile> order1;
};

TEST_F(PassingInIndexOrderTest, PassingRecordsInIndexOrderAreTheSameSortedOrWalked) {
  // Enough records for the sort's radix passes, with many equal keys (record order then).
  const char* names[] = {"FIRE", "POLICE", "AMBUL", "FIREWK", "FIRE"};
  const char* groups[] = {"FIRE", "CITY", "EMS", "FIREWK"};
  std::vector<Row> rows;
  for (int i = 0; i < 1500; ++i)
    rows.push_back({names[i % 5], std::to_string(154000 + (i * 7) % 23), groups[i % 4]});
  make_indexed(rows);

  for (const char* filter : {".T.", ".F.", "grp=\"FIRE\"", "name=\"FIRE\" .and. freq<>\"15401\"",
                             "freq=\"1540\" .or. grp==\"EMS\"", "\"WK\"$grp .or. name=\"POLICE\""}) {
    area.set_filter_text(filter, nullptr);
    const std::vector<RecNo> expected = walk();
    // None sorted (the index walked), some then the walk, all sorted; on one thread and
    // shared among several, whose ranges end mid-table and mid-run of equal keys.
    for (std::size_t sort_at_most : {std::size_t{0}, std::size_t{100}, std::size_t{1500}})
      for (std::size_t parts : {std::size_t{1}, std::size_t{3}, std::size_t{7}})
        EXPECT_EQ(passing(filter, sort_at_most, parts), expected)
            << filter << " sorting at most " << sort_at_most << " in " << parts << " parts";
  }
}

TEST_F(PassingInIndexOrderTest, ManyPassingRecordsAreJoinedAndSortedOnSeveralThreads) {
  // Passing records enough for the keys to be gathered and sorted on several threads;
  // records tested thousands at a time, of which few pass or most.
  std::vector<Row> rows;
  for (int i = 0; i < 33000; ++i) rows.push_back({"AGENCY" + std::to_string(i % 997), std::to_string(i % 13), "G"});
  make_indexed(rows);
  for (const char* filter : {".T.", "name=\"AGENCY99\"", "grp=\"G\" .and. freq<>\"1\""}) {
    area.set_filter_text(filter, nullptr);
    EXPECT_EQ(passing(filter, rows.size(), 7), walk()) << filter;
  }
}

}  // namespace
}  // namespace kelv::test
