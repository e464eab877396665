/*
 * Checks where the cursor of a work area stands after each move, in file order, under a filter and
 * under a record order. Past the last record it stands one beyond the count with blank fields,
 * while before the first it stays on the first and only sets the bof flag. A filter makes moves
 * pass over records, and an order decides which record comes next. The later tests cover choosing
 * among work areas and keeping the current record right while other records are read.
 */
#include <gtest/gtest.h>

#include "runtime/error/error.hpp"
#include "runtime/table/work_areas.hpp"
#include "table_fixture.hpp"

namespace kelv::rt {
namespace {

using test::name_of;

class Cursor : public ::testing::Test {
 protected:
  void SetUp() override { test::make_named_table(area, dir.file("T.DBF"), 3); }
  test::TempDir dir;
  WorkArea area{'A'};
};

TEST_F(Cursor, SkipPastTheLastGivesEofOneBeyondWithBlankFields) {
  area.go_bottom();
  EXPECT_EQ(area.recno(), 3u);
  area.skip(1);
  EXPECT_TRUE(area.eof());
  EXPECT_FALSE(area.bof());
  EXPECT_EQ(area.recno(), 4u);
  EXPECT_EQ(name_of(area), "");
  area.skip(-1);  // back from EOF lands on the last record
  EXPECT_FALSE(area.eof());
  EXPECT_EQ(area.recno(), 3u);
}

TEST_F(Cursor, SkipBeforeTheFirstGivesBofAndStaysOnTheFirst) {
  area.go_to(2);
  // Five steps back from record 2 are cut off at record 1. The next move that succeeds clears the
  // bof flag.
  area.skip(-5);
  EXPECT_TRUE(area.bof());
  EXPECT_FALSE(area.eof());
  EXPECT_EQ(area.recno(), 1u);
  EXPECT_EQ(name_of(area), "r1");
  area.skip(1);
  EXPECT_FALSE(area.bof());
  EXPECT_EQ(area.recno(), 2u);
}

TEST_F(Cursor, GoToAndMultiRecordSkips) {
  area.go_to(3);
  EXPECT_EQ(name_of(area), "r3");
  area.skip(-2);
  EXPECT_EQ(area.recno(), 1u);
  area.skip(2);
  EXPECT_EQ(area.recno(), 3u);
  area.skip(5);
  EXPECT_TRUE(area.eof());
  EXPECT_THROW(area.go_to(0), Error);
  EXPECT_THROW(area.go_to(4), Error);
}

TEST_F(Cursor, EmptyTableIsBofAndEof) {
  WorkArea empty('B');
  empty.create(io::host_file_system(), dir.file("E.DBF"), test::small_fields());
  EXPECT_TRUE(empty.bof());
  EXPECT_TRUE(empty.eof());
  // One beyond a count of 0, the same rule as for end of file in a filled table.
  EXPECT_EQ(empty.recno(), 1u);
  EXPECT_EQ(empty.reccount(), 0u);
  empty.go_bottom();
  EXPECT_TRUE(empty.eof());
  empty.skip(-1);
  EXPECT_TRUE(empty.bof());
}

TEST_F(Cursor, FilterIsEvaluatedOnEveryRecordPassedOver) {
  int evaluated = 0;
  area.set_filter([&](const WorkArea& a) {
    ++evaluated;
    // raw gives the field at its full width with trailing blanks, so only the first two characters
    // are compared.
    return a.raw(0).substr(0, 2) != "r2";
  });
  area.go_top();
  EXPECT_EQ(area.recno(), 1u);
  area.skip(1);
  EXPECT_EQ(area.recno(), 3u);  // r2 passed over
  area.skip(-1);
  EXPECT_EQ(area.recno(), 1u);
  area.skip(-1);
  EXPECT_TRUE(area.bof());
  EXPECT_EQ(area.recno(), 1u);
  // The first go_top tests r1, the skip forward tests r2 and r3, and the skip back tests r2 and
  // r1, which makes at least five.
  EXPECT_GE(evaluated, 5);
  area.go_to(2);  // go to ignores the filter
  EXPECT_EQ(name_of(area), "r2");

  // With no record passing, the table behaves like an empty one and both flags are set.
  area.set_filter([](const WorkArea&) { return false; });
  area.go_top();
  EXPECT_TRUE(area.eof());
  EXPECT_TRUE(area.bof());
}

// An order that walks backwards, standing in for an index.
class Reversed final : public RecordOrder {
 public:
  // Record numbers run from count down to 1, and 0 means that there is no record. With a count of
  // 3, first gives 3, next gives 2 and 1, and then 0. Once at 0, next and prev stay there until
  // first, last or position_at sets a record again.
  explicit Reversed(RecNo count) : count_(count) {}
  RecNo first() override { return at_ = count_; }
  RecNo last() override { return at_ = count_ ? 1 : 0; }
  RecNo next() override { return at_ = at_ > 1 ? at_ - 1 : 0; }
  RecNo prev() override { return at_ = (at_ && at_ < count_) ? at_ + 1 : 0; }
  void position_at(RecNo rec) override { at_ = rec; }

 private:
  RecNo count_;
  RecNo at_ = 0;
};

TEST_F(Cursor, AnOrderDrivesTheCursor) {
  Reversed order(3);
  area.go_to(2);
  area.set_order(&order);
  area.skip(1);
  // A new Reversed starts at 0, where next finds nothing. Reaching record 1 shows that the order
  // was told the cursor stood on record 2.
  EXPECT_EQ(area.recno(), 1u);
  area.go_top();
  EXPECT_EQ(area.recno(), 3u);
  area.go_bottom();
  EXPECT_EQ(area.recno(), 1u);
  area.skip(1);
  EXPECT_TRUE(area.eof());
  area.set_order(nullptr);
  area.go_top();
  EXPECT_EQ(area.recno(), 1u);
}

TEST(WorkAreas, SelectByLetterOrNumber) {
  test::TempDir dir;
  WorkAreas areas;
  EXPECT_EQ(areas.selected(), 'A');
  EXPECT_EQ(areas.select('c').letter(), 'C');
  EXPECT_EQ(areas.select(4).letter(), 'D');
  EXPECT_EQ(areas.current().letter(), 'D');
  // Four areas exist, lettered A to D and numbered 1 to 4, so E and 0 are both out of range.
  EXPECT_THROW(areas.select('E'), Error);
  EXPECT_THROW(areas.select(0), Error);
  test::make_named_table(areas.area('B'), dir.file("T.DBF"), 1);
  EXPECT_TRUE(areas.area('B').is_open());
  EXPECT_EQ(areas.selected(), 'D');  // area() does not select
  areas.close_all();
  EXPECT_FALSE(areas.area('B').is_open());
  // Closing all tables also goes back to the first area. Its table is closed, so asking it for a
  // count is an error.
  EXPECT_EQ(areas.selected(), 'A');
  EXPECT_THROW(areas.current().reccount(), Error);
}

}  // namespace
}  // namespace kelv::rt

namespace kelv::rt {
namespace {

TEST(CursorView, FieldsStayRightWhenTheTableIsReadElsewhere) {
  test::TempDir dir;
  WorkArea area('A');
  area.create(io::host_file_system(), dir.file("BIG.DBF"), test::small_fields());
  // More records than one read window holds, so reading far away moves the window.
  std::string records;
  for (int i = 1; i <= 30'000; ++i) {
    std::string rec = area.table().blank_record();
    const std::string name = std::to_string(i);
    // Overwrites as many characters as it puts in, starting after the deletion mark, so the record
    // keeps its length and the joined records stay in step.
    rec.replace(1, name.size(), name);
    records += rec;
  }
  area.append_records(records);
  area.go_to(2);
  // Read through the table and not the cursor, which stays on record 2. Its fields must still read
  // "2" once the window has moved to the far end.
  const std::string_view far = area.table().record(29'999);
  EXPECT_EQ(far.substr(1, 5), "29999");
  EXPECT_EQ(test::name_of(area), "2");
  area.go_bottom();
  area.skip(-1);
  EXPECT_EQ(test::name_of(area), "29999");
  // The same in the other direction: the cursor is near the end while the window goes back to the
  // first record.
  EXPECT_EQ(area.table().record(1).substr(1, 1), "1");
  EXPECT_EQ(test::name_of(area), "29999");
}

}  // namespace
}  // namespace kelv::rt
