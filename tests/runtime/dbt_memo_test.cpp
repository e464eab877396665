/*
 * Stores memo texts through a work area, then reopens the table and reads them by the pointers its
 * records hold into the .DBT file beside it. One test checks the bytes on disk, then the texts
 * after a reopen and after a rewrite. The other swaps broken bytes in for good ones and expects
 * typed errors, some on opening and some only when the memo is read.
 */
#include <gtest/gtest.h>

#include "runtime/error/error.hpp"
#include "runtime/table/dbt_memo_file.hpp"
#include "table_fixture.hpp"

namespace kelv::rt {
namespace {

const std::vector<FieldSpec> kHelpFields = {{"TOPIC", FieldType::Character, 8, 0},
                                            {"TEXT", FieldType::Memo, 10, 0}};

TEST(DbtMemo, WrittenMemosReadBackAfterReopen) {
  test::TempDir dir;
  io::FileSystem& fs = io::host_file_system();
  WorkArea area('B');
  area.create(fs, dir.file("HELP.DAT"), kHelpFields);
  const std::string long_text(1500, 'x');
  const std::vector<std::string> texts = {"Line one\r\nLine two", long_text, "", "last"};
  for (const std::string& t : texts) {
    area.append_blank();
    area.replace(1, t);
  }
  area.close();
  EXPECT_TRUE(fs.exists(dir.file("HELP.DBT")));
  const std::string dbf = test::file_bytes(dir.file("HELP.DAT"));
  EXPECT_EQ(static_cast<unsigned char>(dbf[0]), 0x83);
  const std::string dbt = test::file_bytes(dir.file("HELP.DBT"));
  EXPECT_EQ(dbt.size() % kDbtBlockSize, 0u);
  // Block 0 is the header, so the first memo starts at byte 512; two 0x1A marks close it.
  EXPECT_EQ(dbt.substr(512, 20), "Line one\r\nLine two\x1a\x1a");

  area.open(fs, dir.file("HELP.DAT"));
  for (const std::string& t : texts) {
    EXPECT_EQ(area.text(1), t);
    area.skip();
  }
  area.go_top();
  area.replace(1, "changed");  // a new memo goes to new blocks
  EXPECT_EQ(area.text(1), "changed");
  area.skip();
  EXPECT_EQ(area.text(1), long_text);
}

TEST(DbtMemo, DamagedMemoFilesAreTypedErrors) {
  test::TempDir dir;
  io::FileSystem& fs = io::host_file_system();
  WorkArea area('B');
  area.create(fs, dir.file("H.DBF"), kHelpFields);
  area.append_blank();
  area.replace(1, std::string(700, 'm'));
  area.close();
  const std::string good = test::file_bytes(dir.file("H.DBT"));
  const std::string good_dbf = test::file_bytes(dir.file("H.DBF"));
  // The memo pointer is the record's last field, 10 bytes wide, with one end-of-file byte behind
  // it.
  const std::size_t pointer_at = good_dbf.size() - 1 - 10;

  struct Case {
    const char* what;
    std::string dbt;
    std::string pointer;
  };
  // The memo starts at byte 512, so the cut at 900 leaves 388 of its 700 characters and no end
  // mark. Block 99 would start at byte 50,688, far past the end.
  const std::vector<Case> cases = {
      {"memo cut before its end mark", good.substr(0, 900), "         1"},
      {"pointer past the end", good, "        99"},
      {"pointer not a number", good, "      1x 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::put_bytes(dir.file("H.DBT"), c.dbt);
    std::string dbf = good_dbf;
    dbf.replace(pointer_at, 10, c.pointer);
    test::put_bytes(dir.file("H.DBF"), dbf);
    area.open(fs, dir.file("H.DBF"));
    try {
      area.text(1);
      ADD_FAILURE() << "read";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Database);
    }
  }
  test::put_bytes(dir.file("H.DBT"), "ab");
  EXPECT_THROW(area.open(fs, dir.file("H.DBF")), Error);
  // With no memo file the open itself fails, as kind Open rather than Database.
  fs.remove(dir.file("H.DBT"));
  try {
    area.open(fs, dir.file("H.DBF"));
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::Open);
  }
}

}  // namespace
}  // namespace kelv::rt
