/*
 * Pins down how delimited text is split into fields and how it is written. The reading tests put
 * text in a temporary file and compare a bracketed rendering of every record, so field limits,
 * line ends and stray characters show up in one string. The writing test compares the finished
 * file byte for byte.
 */
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kelv::rt
