/*
 * Exercises tables whose rows describe the fields of another table. One test fills such a table by
 * hand and creates a new, empty table from it; another derives the rows from an existing table and
 * reads them back as field specifications. The last feeds in unusable descriptions and checks that
 * an existing target file survives.
 */
#include <gtest/gtest.h>

#include "runtime/error/error.hpp"
#include "runtime/table/structure_table.hpp"
#include "table_fixture.hpp"

namespace kelv::rt {
namespace {

// Fills a structure table the way the program does: append a row, replace its columns.
void add_row(WorkArea& area, const std::string& name, const std::string& type, int len) {
  // The new row becomes the current record, which the replaces below then fill. FIELD_DEC is left
  // blank, and creation has to accept that.
  area.append_blank();
  area.replace(static_cast<std::size_t>(area.field_index("FIELD_NAME")), name);
  area.replace(static_cast<std::size_t>(area.field_index("FIELD_TYPE")), type);
  area.replace_number(static_cast<std::size_t>(area.field_index("FIELD_LEN")), len);
}

TEST(StructureTable, CreateFromRowsGivesThatLayout) {
  test::TempDir dir;
  io::FileSystem& fs = io::host_file_system();
  WorkArea area('D');
  area.create(fs, dir.file("TEMPLATE.MDF"), structure_table_fields());
  EXPECT_EQ(area.field_name(1), "FIELD_NAME");
  EXPECT_EQ(area.field_name(4), "FIELD_DEC");
  add_row(area, "pos_1", "C", 50);
  add_row(area, "PRINT", "L", 1);
  add_row(area, "GONE", "C", 5);
  area.delete_record();  // a deleted row is no field
  // A lower-case type letter must be accepted, and a width of 254 must not turn negative on its
  // way through a single byte.
  add_row(area, "POS_12", "c", 254);
  area.close();

  create_from_structure(fs, dir.file("TEMPLATE.MDF"), dir.file("temp.mdf"));
  area.open(fs, dir.file("temp.mdf"));
  // Four rows were added and one deleted, so three fields remain and POS_12 moves up to third
  // place.
  ASSERT_EQ(area.field_count(), 3u);
  EXPECT_EQ(area.field_name(1), "POS_1");
  EXPECT_EQ(area.field(0).width, 50);
  EXPECT_EQ(area.field(1).type, FieldType::Logical);
  EXPECT_EQ(area.field_name(3), "POS_12");
  EXPECT_EQ(area.field(2).width, 254);
  EXPECT_EQ(area.reccount(), 0u);
}

TEST(StructureTable, CopyStructureRoundTrips) {
  test::TempDir dir;
  io::FileSystem& fs = io::host_file_system();
  WorkArea area('A');
  area.create(fs, dir.file("T.DBF"), {{"AMOUNT", FieldType::Numeric, 9, 2}, {"NOTE", FieldType::Memo, 10, 0}});
  // The memo field is included to show that its type also survives being written as a row and read
  // back.
  copy_structure_extended(area.table(), fs, dir.file("S.DBF"));
  const std::vector<FieldSpec> specs = read_structure_table(fs, dir.file("S.DBF"));
  ASSERT_EQ(specs.size(), 2u);
  EXPECT_EQ(specs[0].name, "AMOUNT");
  EXPECT_EQ(specs[0].type, FieldType::Numeric);
  EXPECT_EQ(specs[0].width, 9);
  EXPECT_EQ(specs[0].decimals, 2);
  EXPECT_EQ(specs[1].type, FieldType::Memo);
}

TEST(StructureTable, BadRowsAreRefusedBeforeAnythingIsReplaced) {
  test::TempDir dir;
  io::FileSystem& fs = io::host_file_system();
  // Not a table at all, just four known bytes that reveal whether the target was touched.
  test::put_bytes(dir.file("OLD.DBF"), "keep");
  // A width of 0, a width too large for one byte, an unknown type letter and a blank type.
  for (auto [type, len] : {std::pair{"C", 0}, {"C", 300}, {"X", 5}, {"", 5}}) {
    SCOPED_TRACE(std::string(type) + " " + std::to_string(len));
    WorkArea area('D');
    area.create(fs, dir.file("S.DBF"), structure_table_fields());
    add_row(area, "F", type, len);
    area.close();
    EXPECT_THROW(create_from_structure(fs, dir.file("S.DBF"), dir.file("OLD.DBF")), Error);
    // An exception alone would not be enough: the rows must be checked before the target is opened
    // for replacement, or its old content would be lost.
    EXPECT_EQ(test::file_bytes(dir.file("OLD.DBF")), "keep");
  }
  // A sound table that lacks the describing columns must be refused as well.
  WorkArea plain('A');
  test::make_named_table(plain, dir.file("P.DBF"), 1);
  EXPECT_THROW(read_structure_table(fs, dir.file("P.DBF")), Error);
}

}  // namespace
}  // namespace kelv::rt
