#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/table/text_transfer.hpp"
#include "table_fixture.hpp"

namespace kelv::rt {
namespace {

using test::file_bytes;
using test::put_bytes;

class TableText : public ::testing::Test {
 protected:
  void SetUp() override { area.create(fs, dir.file("T.DBF"), test::small_fields()); }
  // Appends the text and returns every record as NAME|QTY|OK|DAY lines.
  std::string import(const std::string& text) {
    put_bytes(dir.file("IN.TXT"), text);
    append_from_delimited(area, {0, 1, 2, 3}, fs, dir.file("IN.TXT"));
    std::string out;
    for (area.go_top(); !area.eof(); area.skip())
      out += std::string(area.raw(0)) + "|" + std::string(area.raw(1)) + "|" + std::string(area.raw(2)) +
             "|" + std::string(area.raw(3)) + "\n";
    return out;
  }
  test::TempDir dir;
  io::FileSystem& fs = io::host_file_system();
  WorkArea area{'D'};
};

TEST_F(TableText, CopyWritesEveryRecordDeletedOnesIncluded) {
  for (const char* name : {"  X", "", "Fire Dept"}) {
    area.append_blank();
    area.replace(0, name);
    area.replace(1, "7");
  }
  area.go_to(2);
  area.replace(2, "T");
  area.replace(3, "20240229");
  area.delete_record();
  EXPECT_EQ(copy_to_delimited(area, {0, 1, 2, 3}, fs, dir.file("OUT.TXT")), 3u);
  EXPECT_EQ(file_bytes(dir.file("OUT.TXT")),
            "\"  X\",7,F,\"\"\r\n"
            "\"\",7,T,\"20240229\"\r\n"
            "\"Fire Dept\",7,F,\"\"\r\n");
  EXPECT_TRUE(area.eof());
  // Chosen fields in any order, repeats allowed.
  copy_to_delimited(area, {1, 0, 0}, fs, dir.file("OUT.TXT"));
  EXPECT_EQ(file_bytes(dir.file("OUT.TXT")).substr(0, 15), "7,\"  X\",\"  X\"\r\n");
}

TEST_F(TableText, AppendFillsChosenFieldsByTheReadingRules) {
  EXPECT_EQ(import("\"A\",\"12\"\r\n"
                   "\"longer than ten\",123456,T,20240101,extra\r\n"
                   "\r\n"
                   "last,1"),
            "A         |   12| |        \n"
            "longer tha|*****|T|20240101\n"
            "          |     | |        \n"
            "last      |    1| |        \n");
}

TEST_F(TableText, AFinalEndOfFileByteGivesNoRecord) {
  EXPECT_EQ(import("\"A\"\r\n\x1a"), "A         |     | |        \n");
}

TEST_F(TableText, ManyLinesArriveInOrder) {
  std::string text;
  for (int i = 1; i <= 25'000; ++i) text += "\"n" + std::to_string(i) + "\"," + std::to_string(i % 1000) + "\r\n";
  put_bytes(dir.file("IN.TXT"), text);
  std::uint64_t told = 0;
  EXPECT_EQ(append_from_delimited(area, {0, 1}, fs, dir.file("IN.TXT"), [&](std::uint64_t n) { told = n; }), 25'000u);
  EXPECT_EQ(area.reccount(), 25'000u);
  EXPECT_EQ(area.recno(), 25'000u);
  EXPECT_EQ(std::string(area.raw(0)), "n25000    ");
  area.go_to(12'345);
  EXPECT_EQ(std::string(area.raw(1)), "  345");
  EXPECT_EQ(told, 0u);  // progress comes every 65536 records
}

TEST_F(TableText, ALargeTableCopiesInRecordOrderWhateverTheThreads) {
  // Enough records for the copy to be shared among threads; some hold a byte the text
  // cannot carry, in different ranges.
  const int records = 150'000;
  std::vector<std::string> lines;
  std::string text;
  for (int i = 1; i <= records; ++i) {
    lines.push_back("\"n" + std::to_string(i) + "\"," + std::to_string(i % 1000) + "\r\n");
    text += lines.back();
  }
  put_bytes(dir.file("IN.TXT"), text);
  append_from_delimited(area, {0, 1}, fs, dir.file("IN.TXT"));
  const std::vector<RecNo> quoted = {5, 70'001, 149'999};
  for (RecNo rec : quoted) {
    area.go_to(rec);
    area.replace(0, "a\"b");
    lines[rec - 1] = "\"a\"b\"," + std::to_string(rec % 1000) + "\r\n";
  }
  std::string expected;
  for (const std::string& line : lines) expected += line;

  // In file order (shared) and under a filter (one record at a time): the same file.
  for (const char* filter : {"", ".T."}) {
    area.set_filter_text(filter, nullptr);
    std::vector<RecNo> cannot_carry;
    std::vector<std::uint64_t> told;
    EXPECT_EQ(copy_to_delimited(area, {0, 1}, fs, dir.file("OUT.TXT"), [&](std::uint64_t n) { told.push_back(n); },
                                &cannot_carry),
              std::uint64_t{records});
    EXPECT_TRUE(file_bytes(dir.file("OUT.TXT")) == expected) << "filter " << filter;
    EXPECT_EQ(cannot_carry, quoted) << "filter " << filter;
    EXPECT_EQ(told, (std::vector<std::uint64_t>{65536, 131072})) << "filter " << filter;
    EXPECT_TRUE(area.eof());
  }
}

}  // namespace
}  // namespace kelv::rt
