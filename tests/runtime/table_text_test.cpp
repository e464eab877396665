/*
 * Checks that delimited text goes into and out of a work area exactly, byte for byte on the way
 * out and field for field on the way in. The first fixture gives each test an empty table, which a
 * test fills from IN.TXT or by hand and then copies to OUT.TXT. The second imports generated text
 * split into small ranges and compares the records with those of a single DelimitedReader that
 * starts at the top, so that reader serves as the reference for every thread count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/table/text_transfer.hpp"
#include "table_fixture.hpp"

namespace kelv::rt {
namespace {

using test::file_bytes;
using test::put_bytes;
using namespace std::string_literals;

class TableText : public ::testing::Test {
 protected:
  void SetUp() override { area.create(fs, dir.file("T.DBF"), test::small_fields()); }
  // Appends the text and returns every record as NAME|QTY|OK|DAY lines.
  std::string import(const std::string& text) {
    put_bytes(dir.file("IN.TXT"), text);
    // Text columns go to the listed fields by position: the first value to field 0, the second to
    // field 1 and so on.
    append_from_delimited(area, {0, 1, 2, 3}, fs, dir.file("IN.TXT"));
    std::string out;
    for (area.go_top(); !area.eof(); area.skip())
      out += std::string(area.raw(0)) + "|" + std::string(area.raw(1)) + "|" + std::string(area.raw(2)) +
             "|" + std::string(area.raw(3)) + "\n";
    return out;
  }
  test::TempDir dir;
  io::FileSystem& fs = io::host_file_system();
  // Members are destroyed in reverse order, so the area goes before the directory that holds its
  // table.
  WorkArea area{'D'};
};

TEST_F(TableText, CopyWritesEveryRecordDeletedOnesIncluded) {
  // Leading blanks have to survive the copy, while the padding that fills the field to ten
  // characters must not appear in it.
  for (const char* name : {"  X", "", "Fire Dept"}) {
    area.append_blank();
    area.replace(0, name);
    area.replace(1, "7");
  }
  // Record 2, the one with the empty name, also gets the deletion mark; it still counts towards
  // the three records written.
  area.go_to(2);
  area.replace(2, "T");
  area.replace(3, "20240229");
  area.delete_record();
  EXPECT_EQ(copy_to_delimited(area, {0, 1, 2, 3}, fs, dir.file("OUT.TXT")), 3u);
  // Character and date values are quoted even when empty, numbers and logicals are bare, and a
  // logical never filled in comes out as F.
  EXPECT_EQ(file_bytes(dir.file("OUT.TXT")),
            "\"  X\",7,F,\"\"\r\n"
            "\"\",7,T,\"20240229\"\r\n"
            "\"Fire Dept\",7,F,\"\"\r\n");
  EXPECT_TRUE(area.eof());
  // Chosen fields in any order, repeats allowed.
  copy_to_delimited(area, {1, 0, 0}, fs, dir.file("OUT.TXT"));
  // The first line is exactly 15 bytes. Finding it at the start also shows that the second copy
  // replaced the file instead of adding to it.
  EXPECT_EQ(file_bytes(dir.file("OUT.TXT")).substr(0, 15), "7,\"  X\",\"  X\"\r\n");
}

TEST_F(TableText, AppendFillsChosenFieldsByTheReadingRules) {
  // Quoted or not, 12 is right-aligned in the five-wide number. 123456 has six digits and turns to
  // asterisks, the long name is cut at ten characters, and the fifth value is dropped. An empty
  // line still makes a blank record, and the last line needs no line end.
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
  // The import leaves the area on the last record appended, which the next check reads without
  // moving.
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
  // The imported text has the same form as the copy, so lines[rec - 1] is also the expected output
  // of record rec until its name is changed below.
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
    // The inner quote is written as it stands, not doubled: record 70001 gives "a"b",1.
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
    // A plain comparison, since EXPECT_EQ would print two strings of about two megabytes on
    // failure.
    EXPECT_TRUE(file_bytes(dir.file("OUT.TXT")) == expected) << "filter " << filter;
    // The list must come in record order, although the three records may be found by different
    // threads.
    EXPECT_EQ(cannot_carry, quoted) << "filter " << filter;
    // 150,000 records pass two multiples of 65,536; the third, 196,608, is never reached.
    EXPECT_EQ(told, (std::vector<std::uint64_t>{65536, 131072})) << "filter " << filter;
    EXPECT_TRUE(area.eof());
  }
}


// An import read in ranges on several cores against one reader from the top: every kind
// of line end, an unclosed quote, a line longer than a range and the end-of-data byte
// fall on range boundaries somewhere: small ranges, so a small file has many.
class TextImportInRanges : public ::testing::Test {
 protected:
  std::vector<std::string> imported(const std::string& text, LineEnd line_end, std::size_t threads) {
    put_bytes(dir.file("IN.TXT"), text);
    WorkArea area('D');
    area.create(fs, dir.file("T.DBF"), {{"A", FieldType::Character, 10, 0}, {"B", FieldType::Character, 10, 0}});
    const std::uint64_t n = append_from_delimited(area, {0, 1}, fs, dir.file("IN.TXT"), {}, line_end, {}, ReadSpread(threads, kRange));
    std::vector<std::string> out;
    for (area.go_top(); !area.eof(); area.skip()) out.push_back(std::string(area.raw(0)) + "|" + std::string(area.raw(1)));
    EXPECT_EQ(n, out.size());
    return out;
  }
  std::vector<std::string> read_from_the_top(const std::string& text, LineEnd line_end) {
    put_bytes(dir.file("REF.TXT"), text);
    auto file = fs.open(dir.file("REF.TXT"), io::OpenMode::Read);
    DelimitedReader in(*file, 2, 10, line_end);
    std::vector<std::string> fields, out;
    // Needs fields of at most ten characters: 10 - s.size() would wrap round for a longer one. The
    // reader is given that limit, and the very long line depends on it.
    auto padded = [](std::string s) { return s.append(10 - s.size(), ' '); };
    while (in.next(fields)) {
      // A line with a single value gets an empty second field, to match the blank field of the
      // table's record.
      fields.resize(2);
      out.push_back(padded(fields[0]) + "|" + padded(fields[1]));
    }
    return out;
  }
  // Texts of at least 300,000 bytes span more than 70 such ranges.
  static constexpr std::uint64_t kRange = 4096;
  // Lines built from `pieces` in turn, numbered, with one line five ranges long and the
  // data's end before the last of them.
  static std::string text_of(const std::vector<std::string>& pieces, const std::string& end_of_line) {
    std::string text;
    for (int i = 0; text.size() < 300'000; ++i) {
      text += "n" + std::to_string(i) + "," + pieces[std::size_t(i) % pieces.size()];
      // 20,480 characters without a line end, so some ranges lie wholly inside this line and no
      // record begins in them.
      if (i == 4'000) text += std::string(5 * kRange, 'L') + end_of_line;
    }
    return text + "last" + end_of_line + "\x1a" + "after,the end" + end_of_line;
  }
  test::TempDir dir;
  io::FileSystem& fs = io::host_file_system();
};

TEST_F(TextImportInRanges, GivesTheRecordsOneReaderFromTheTopGivesWhateverTheThreads) {
  // The s suffix keeps the zero byte and what follows it; a plain literal would be cut there when
  // made into a string.
  const std::string with_returns = text_of(
      {"\"q\"\r", "\r\n", "\r", "b\r\n\n\n", "\"open,\r", "  \0c,\"d\"junk,e\r"s, "f\n,g\r", "x\r\n"}, "\r");
  const std::string with_feeds = text_of({"\"q\"\n", "\n", "b\n\n", "\"open,\n", "  \0c,\"d\"z\n"s, "x\n"}, "\n");
  for (const auto& [text, line_end] : {std::pair(with_returns, LineEnd::CarriageReturn),
                                       std::pair(with_feeds, LineEnd::LineFeed)}) {
    const std::vector<std::string> expected = read_from_the_top(text, line_end);
    ASSERT_GT(expected.size(), 10'000u);
    // The reference itself has to stop at the end-of-data byte, or its last record would be the
    // text after it.
    EXPECT_EQ(expected.back(), "last      |          ");
    for (const std::size_t threads : {1u, 4u, 0u}) {
      const std::vector<std::string> got = imported(text, line_end, threads);
      const auto differ = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
      EXPECT_EQ(got.size(), expected.size()) << "threads " << threads;
      // mismatch stops at the end of the shorter list, where there is nothing to dereference; the
      // size check above covers that case. Only the first difference is printed.
      if (differ.first != got.end() && differ.second != expected.end())
        ADD_FAILURE() << "threads " << threads << ", record " << (differ.first - got.begin()) + 1 << ": "
                      << *differ.first << " where one reader gives " << *differ.second;
    }
  }
}

}  // namespace
}  // namespace kelv::rt
