/*
 * Edits tables through a WorkArea in a temporary folder and checks field values, deletion marks,
 * record order and observer calls. Most checks read back through the area that made the change;
 * where the file itself matters, the table is opened again. Journal gathers the observer calls in
 * one string, so a single comparison covers both the events and their order. The fixture names
 * records r1, r2 and so on, which shows where a record ends up after its number changes.
 */
#include <gtest/gtest.h>

#include "runtime/error/error.hpp"
#include "runtime/table/work_area.hpp"
#include "table_fixture.hpp"

namespace kelv::rt {
namespace {

using test::name_of;

// Records what the observers are told, one line per event.
class Journal final : public RecordObserver {
 public:
  void appended(RecNo rec, std::string_view) override { log += "append " + std::to_string(rec) + ";"; }
  // Byte 0 of a record is its deletion mark, so substr(1, 2) takes the first two characters of
  // field 0. A blank record gives two spaces, which is why the log below reads "replace 3   >zz".
  void replaced(RecNo rec, std::string_view old_record, std::string_view new_record) override {
    log += "replace " + std::to_string(rec) + " " + std::string(old_record.substr(1, 2)) + ">" +
           std::string(new_record.substr(1, 2)) + ";";
  }
  void deletion_changed(RecNo rec, bool deleted) override {
    log += (deleted ? "delete " : "recall ") + std::to_string(rec) + ";";
  }
  void reset() override { log += "reset;"; }
  std::string log;
};

TEST(TableChanges, BlankRecordAndValuesOfEachType) {
  test::TempDir dir;
  WorkArea area('A');
  area.create(io::host_file_system(), dir.file("T.DBF"), test::small_fields());
  area.append_blank();
  EXPECT_EQ(area.reccount(), 1u);
  EXPECT_FALSE(area.logical(2));
  EXPECT_EQ(area.text(2), "F");
  EXPECT_EQ(area.text(0), std::string(10, ' '));

  area.replace(0, "Fire Dept and more");  // cut to the width
  area.replace(1, "42");
  area.replace(2, "T");
  area.replace(3, "20240131");
  // Six digits do not fit QTY's width of 5. A number that is too wide raises an error, while the
  // long text above is cut; the 42 set earlier must survive the refusal.
  EXPECT_THROW(area.replace(1, "123456"), Error);

  area.open(io::host_file_system(), dir.file("T.DBF"));
  EXPECT_EQ(area.text(0), "Fire Dept ");
  EXPECT_EQ(area.text(1), "   42");
  EXPECT_TRUE(area.logical(2));
  EXPECT_EQ(area.text(3), "20240131");
  // QTY has no decimals, so 7.6 is rounded to 8 and set to the right of its five columns.
  area.replace_number(1, 7.6);
  EXPECT_EQ(area.text(1), "    8");
}

TEST(TableChanges, FieldsByNumberAndName) {
  test::TempDir dir;
  WorkArea area('A');
  test::make_named_table(area, dir.file("T.DBF"), 1);
  ASSERT_EQ(area.field_count(), 4u);
  // field_name counts from 1, while field_index and field count from 0: NAME is number 1 here, but
  // QTY has index 1 below. Numbers outside 1 to 4 give an empty name, not an error.
  EXPECT_EQ(area.field_name(1), "NAME");
  EXPECT_EQ(area.field_name(4), "DAY");
  EXPECT_EQ(area.field_name(0), "");
  EXPECT_EQ(area.field_name(5), "");
  EXPECT_EQ(area.field_index("qty"), 1);
  EXPECT_EQ(area.field_index("NOPE"), -1);
  EXPECT_EQ(area.field(1).type, FieldType::Numeric);
  EXPECT_EQ(area.field(1).width, 5);
}

TEST(TableChanges, DeleteRecallAndPackKeepFileOrder) {
  test::TempDir dir;
  WorkArea area('A');
  test::make_named_table(area, dir.file("T.DBF"), 5);
  Journal journal;
  area.add_observer(&journal);
  for (RecNo r : {2u, 4u, 5u}) {
    area.go_to(r);
    area.delete_record();
  }
  area.go_to(5);
  area.recall();
  EXPECT_EQ(area.reccount(), 5u);  // deleted ones still count
  area.go_to(2);
  EXPECT_TRUE(area.deleted());
  area.pack();
  // Pack is told as one reset, not record by record, because the numbers shift: r3 moves from 3 to
  // 2, r5 from 5 to 3.
  EXPECT_EQ(journal.log, "delete 2;delete 4;delete 5;recall 5;reset;");
  EXPECT_EQ(area.reccount(), 3u);
  std::string names;
  for (area.go_top(); !area.eof(); area.skip()) names += name_of(area) + " ";
  EXPECT_EQ(names, "r1 r3 r5 ");
  WorkArea again('B');
  // Opened read-only, because area still holds the table and a second writer would be refused.
  again.open(io::host_file_system(), dir.file("T.DBF"), false);
  EXPECT_EQ(again.reccount(), 3u);
}

TEST(TableChanges, ObserversHearAppendsAndReplacesAfterTheFile) {
  test::TempDir dir;
  WorkArea area('A');
  test::make_named_table(area, dir.file("T.DBF"), 2);
  Journal journal;
  area.add_observer(&journal);
  area.append_blank();
  area.replace(0, "zz");
  // Runs over all three records, whatever the current one is. The function gets the old value and
  // changes its first letter, so "r1" becomes "y1" and the unsaved-looking "zz" of record 3
  // becomes "yz".
  area.replace_all(0, [](std::string_view old) { return std::string("y").append(old.substr(1)); });
  EXPECT_EQ(journal.log, "append 3;replace 3   >zz;replace 1 r1>y1;replace 2 r2>y2;replace 3 zz>yz;");
  EXPECT_EQ(name_of(area), "yz");  // the current record shows the new value
  area.remove_observer(&journal);
  area.append_blank();
  EXPECT_EQ(journal.log.find("append 4"), std::string::npos);
}

TEST(TableChanges, AtEofChangesDoNothing) {
  test::TempDir dir;
  WorkArea area('A');
  test::make_named_table(area, dir.file("T.DBF"), 1);
  // From the single record, one step forward reaches the end. Replace and delete must then neither
  // raise nor fall back on record 1.
  area.skip(1);
  ASSERT_TRUE(area.eof());
  area.replace(0, "x");
  area.delete_record();
  area.go_top();
  EXPECT_EQ(name_of(area), "r1");
  EXPECT_FALSE(area.deleted());
}

TEST(TableChanges, NoTableInUseIsADatabaseError) {
  WorkArea area('C');
  try {
    area.go_top();
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::Database);
  }
}

}  // namespace
}  // namespace kelv::rt
