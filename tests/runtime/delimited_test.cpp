#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/delimited/delimited_reader.hpp"
#include "runtime/delimited/delimited_writer.hpp"
#include "table_fixture.hpp"

namespace kelv::rt {
namespace {

// Every record of the text as [field|field], read with the given limits.
std::string read_text(const std::string& text, std::size_t max_fields = 8, std::size_t max_len = 25) {
  test::TempDir dir;
  test::put_bytes(dir.file("IN.TXT"), text);
  auto file = io::host_file_system().open(dir.file("IN.TXT"), io::OpenMode::Read);
  DelimitedReader reader(*file, max_fields, max_len);
  std::vector<std::string> fields;
  std::string out;
  while (reader.next(fields)) {
    out += "[";
    for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? "|" : "") + fields[i];
    out += "]";
  }
  return out;
}

TEST(DelimitedReader, ReadingRules) {
  using namespace std::string_literals;
  // Blanks, NULs and line feeds before a field are skipped, and what follows a closing quote is
  // dropped up to the next comma or carriage return. So a bare line feed ends no record: after "A"
  // it is dropped along with "B", and inside unquoted A\nB it stays in the text. A carriage return
  // ends even an open quote, and 0x1A ends the input anywhere.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\"Fire Dept\",\"154.430\"\r\n", "[Fire Dept|154.430]"},
      {"Smith, Jones\r\n", "[Smith|Jones]"},
      {"\"Smith, Jones\"\r\n", "[Smith, Jones]"},
      {" \0\n\"A\", \0 B\r\n"s, "[A|B]"},
      {"\"  X\",\"\"\r\n", "[  X|]"},
      {"\"A\"junk,\"B\" more\r\n", "[A|B]"},
      {"ab\"c,d\r\n", "[ab\"c|d]"},
      {",,\"\",\r\n", "[|||]"},
      {"A\r\n\r\nB\r\n", "[A][][B]"},
      {"A\r\n\n\nB", "[A][B]"},
      {"A\rB\r", "[A][B]"},
      {"\"A\"\n\"B\"\r\n", "[A]"},
      {"A\nB\r\n", "[A\nB]"},
      {"\"open\r\nB\r\n", "[open][B]"},
      {"A,B", "[A|B]"},
      {"A\r\n\x1a", "[A]"},
      {"A\r\n\x1a" "B\r\n", "[A]"},
      {"A\x1a" "B", "[A]"},
      {"\"A\x1a" "B\"", "[A]"},
      {"", ""},
      {"\x1a", ""},
      {"1,2,3,4,5,6,7,8,9,10\r\n", "[1|2|3|4|5|6|7|8]"},
      {"\"" + std::string(30, 'a') + "\"\r\n", "[" + std::string(25, 'a') + "]"},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(read_text(text), expected);
  }
}

TEST(DelimitedReader, LinesAndFieldsLongerThanItsBlocks) {
  // With a limit of 5 the rest of each huge field must still be read past, or the tail and the
  // next line would be lost.
  const std::string huge(3'000'000, 'a');
  EXPECT_EQ(read_text("\"" + huge + "\",\"tail\"\r\n" + huge + "\r\n\"next\"", 8, 5),
            "[aaaaa|tail][aaaaa][next]");
  std::string many;
  for (int i = 0; i < 300'000; ++i) many += "\"r\",\"" + std::to_string(i % 10) + "\"\r\n";
  const std::string all = read_text(many, 2, 3);
  // Each record renders as five characters, such as [r|8].
  EXPECT_EQ(all.size(), 300'000u * 5);
  EXPECT_EQ(all.substr(all.size() - 10), "[r|8][r|9]");
}

TEST(DelimitedWriter, QuotesTextTrimsTrailingBlanksKeepsLeadingOnes) {
  test::TempDir dir;
  {
    // The inner scope closes the file before its bytes are compared.
    auto file = io::host_file_system().open(dir.file("OUT.TXT"), io::OpenMode::Create);
    DelimitedWriter out(*file);
    out.add_text("Fire Dept   ");
    out.add_text("  X  ");
    out.add_text("     ");
    out.add_bare("   42");
    out.end_line();
    out.add_text("a,b");
    out.end_line();
    out.finish();
  }
  EXPECT_EQ(test::file_bytes(dir.file("OUT.TXT")), "\"Fire Dept\",\"  X\",\"\",42\r\n\"a,b\"\r\n");
}

// A field's text with its blanks trimmed one byte at a time, as the format says.
std::string trimmed_by_hand(std::string_view text, bool quoted) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  std::size_t begin = 0;
  while (!quoted && begin < end && text[begin] == ' ') ++begin;
  const std::string kept(text.substr(begin, end - begin));
  return quoted ? "\"" + kept + "\"" : kept;
}

// Lines cut from records go out as the fields added one by one would, and as the
// format's rules say, whatever the width and wherever the last byte that is not a blank
// stands in it (the blanks are looked at a word at a time).
TEST(DelimitedWriter, ColumnsCutFromARecordGiveTheLineTheirFieldsWould) {
  std::vector<std::string> records;
  std::vector<DelimitedWriter::Column> columns;
  std::size_t width = 0;
  for (std::size_t w = 1; w <= 19; ++w) {
    columns.push_back({.offset = 1 + width, .width = w, .quoted = w % 3 != 0});
    width += w;
  }
  for (std::size_t last = 0; last <= 19; ++last) {
    std::string record = " ";  // the deletion flag
    for (const DelimitedWriter::Column& c : columns) {
      // Text up to byte `last` of the field (none for 0), a blank first in some.
      std::string field(c.width, ' ');
      for (std::size_t i = last % 2; i < std::min(last, c.width); ++i) field[i] = char('a' + i);
      record += field;
    }
    records.push_back(record);
  }
  records.push_back(" " + std::string(width, 'z'));

  DelimitedWriter by_columns, by_fields;
  std::string expected;
  for (const std::string& record : records) {
    by_columns.add_columns(record, columns);
    for (std::size_t k = 0; k < columns.size(); ++k) {
      const DelimitedWriter::Column& c = columns[k];
      const std::string_view field = std::string_view(record).substr(c.offset, c.width);
      if (c.quoted) by_fields.add_text(field);
      else by_fields.add_bare(field);
      expected += (k > 0 ? "," : "") + trimmed_by_hand(field, c.quoted);
    }
    by_fields.end_line();
    expected += "\r\n";
  }
  EXPECT_EQ(by_columns.kept(), expected);
  EXPECT_EQ(by_fields.kept(), expected);
}

// Lines made apart go out after the buffered ones and before those added later.
TEST(DelimitedWriter, LinesWrittenWholeKeepTheirPlace) {
  test::TempDir dir;
  {
    auto file = io::host_file_system().open(dir.file("OUT.TXT"), io::OpenMode::Create);
    DelimitedWriter out(*file);
    out.add_text("first");
    out.end_line();
    DelimitedWriter apart;
    apart.add_bare("2");
    apart.end_line();
    out.write_lines(apart.kept());
    out.write_lines("");
    out.add_text("third");
    out.end_line();
    out.finish();
  }
  EXPECT_EQ(test::file_bytes(dir.file("OUT.TXT")), "\"first\"\r\n2\r\n\"third\"\r\n");
}

}  // namespace
}  // namespace kelv::rt
