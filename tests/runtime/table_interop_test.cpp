// Our tables against ordinary DBF readers and writers.
#include <gtest/gtest.h>

#include "support/python_peer.hpp"
#include "table_fixture.hpp"

namespace kelv::rt {
namespace {

using test::run_python;

class Interop : public ::testing::Test {
 protected:
  // NAME C 10, QTY N 5, AMT N 8.2, OK L, DAY D, NOTE M; three records, the second deleted.
  void write_ours() {
    // The area is local, so it is gone before a test starts Python on the file.
    WorkArea area('A');
    area.create(io::host_file_system(), dir.file("OURS.DBF"),
                {{"name", FieldType::Character, 10, 0}, {"QTY", FieldType::Numeric, 5, 0},
                 {"AMT", FieldType::Numeric, 8, 2}, {"OK", FieldType::Logical, 1, 0},
                 {"DAY", FieldType::Date, 8, 0}, {"NOTE", FieldType::Memo, 10, 0}});
    area.append_blank();
    area.replace(0, "Fire Dept");
    area.replace(1, "154");
    area.replace_number(2, 12.5);
    area.replace(3, "T");
    area.replace(4, "20240131");
    // The line break inside the memo must come back as it is; the text is 10 characters long with
    // it.
    area.replace(5, "two\r\nlines");
    area.append_blank();
    // Only the name is filled in, so the peers must read the remaining blank fields as empty
    // values.
    area.replace(0, "gone");
    area.delete_record();
    area.append_blank();
    area.replace(0, "  lead");
    // Longer than one 512-byte block of the dBASE III memo format, so reading it back has to cross
    // a block boundary.
    area.replace(5, std::string(1000, 'm'));
  }
  test::TempDir dir;
};

TEST_F(Interop, DbfreadReadsOurTable) {
  write_ours();
  // Strict decoding makes Python fail on a character it cannot decode instead of replacing it.
  // Iterating gives the live records only, which is why the deleted one is printed separately.
  const std::string seen = run_python(dir, R"(
import sys, dbfread
t = dbfread.DBF(sys.argv[1] + '/OURS.DBF', char_decode_errors='strict')
print([(f.name, f.type, f.length, f.decimal_count) for f in t.fields])
for r in t: print(r['NAME'], r['QTY'], r['AMT'], r['OK'], r['DAY'], repr(r['NOTE'][:12]), len(r['NOTE']))
print('deleted', [r['NAME'] for r in t.deleted])
)");
  EXPECT_EQ(seen,
            "[('NAME', 'C', 10, 0), ('QTY', 'N', 5, 0), ('AMT', 'N', 8, 2), ('OK', 'L', 1, 0), "
            "('DAY', 'D', 8, 0), ('NOTE', 'M', 10, 0)]\n"
            "Fire Dept 154 12.5 True 2024-01-31 'two\\r\\nlines' 10\n"
            "  lead None None None None 'mmmmmmmmmmmm' 1000\n"
            "deleted ['gone']\n");
}

TEST_F(Interop, PythonDbfReadsOurTable) {
  write_ours();
  // This reader also yields deleted records and keeps the trailing blanks of character fields, so
  // the expected rows differ from those of dbfread for the same file.
  const std::string seen = run_python(dir, R"(
import sys, dbf
t = dbf.Table(sys.argv[1] + '/OURS.DBF')
t.open(dbf.READ_ONLY)
print(t.field_names)
for r in t: print(dbf.is_deleted(r), repr(r.name), r.qty, r.amt, r.ok, r.day, repr(r.note[:5]), len(r.note))
t.close()
)");
  EXPECT_EQ(seen,
            "['name', 'qty', 'amt', 'ok', 'day', 'note']\n"
            "False 'Fire Dept ' 154 12.5 True 2024-01-31 'two\\r\\n' 10\n"
            "True 'gone      ' None None None None '' 0\n"
            "False '  lead    ' None None None None 'mmmmm' 1000\n");
}

TEST_F(Interop, WeReadAMemoTableWrittenByPythonDbf) {
  // The printed text is not needed, but a script that fails still fails the test inside
  // run_python. Gamma supplies only a name, which leaves its other fields unset.
  run_python(dir, R"(
import sys, dbf, datetime
t = dbf.Table(sys.argv[1] + '/THEIRS.DBF', 'name C(10); qty N(5,0); ok L; day D; note M', dbf_type='db3')
t.open(dbf.READ_WRITE)
t.append(('Alpha', 12, True, datetime.date(2024, 1, 31), 'first memo\r\nsecond line'))
t.append(('Beta', 7, False, None, 'x' * 1200))
t.append(('Gamma',))
dbf.delete(t[1])
t.close()
)");
  WorkArea area('B');
  area.open(io::host_file_system(), dir.file("THEIRS.DBF"));
  ASSERT_EQ(area.reccount(), 3u);
  ASSERT_EQ(area.field_count(), 5u);
  // Names are numbered from 1 while text, logical and replace count from 0, so NOTE is 5 here and
  // 4 below.
  EXPECT_EQ(area.field_name(5), "NOTE");
  // No go_top is needed: open leaves the area on record 1.
  EXPECT_EQ(area.text(0), "Alpha     ");
  EXPECT_EQ(area.text(1), "   12");
  EXPECT_TRUE(area.logical(2));
  EXPECT_EQ(area.text(3), "20240131");
  EXPECT_EQ(area.text(4), "first memo\r\nsecond line");
  area.skip();
  EXPECT_TRUE(area.deleted());
  EXPECT_FALSE(area.logical(2));
  // 1200 characters need more than two 512-byte blocks, so the memo must be followed past its
  // first block.
  EXPECT_EQ(area.text(4), std::string(1200, 'x'));
  area.skip();
  EXPECT_EQ(area.text(0), "Gamma     ");
  // An unset logical reads as false, just like the stored False of the record before.
  EXPECT_FALSE(area.logical(2));
  EXPECT_EQ(area.text(4), "");
  // Our memo goes after theirs without touching them.
  area.replace(4, "ours");
  // Moving to record 1 and back means both memos are fetched again after the write, the old one to
  // show it is intact.
  area.go_top();
  EXPECT_EQ(area.text(4), "first memo\r\nsecond line");
  area.go_bottom();
  EXPECT_EQ(area.text(4), "ours");
}

}  // namespace
}  // namespace kelv::rt
