// Exchange imports of files large enough to be read on several cores: the records, the
// warnings with their line numbers and the first error are those of one reader from the
// top, however many threads read, wherever a row runs over lines.
#include <gtest/gtest.h>

#include "tables/chirp_csv.hpp"
#include "tables/gqrx_bookmarks.hpp"
#include "tables/sdrpp_bookmarks.hpp"
#include "exchange_fixture.hpp"

namespace kelv::data {
namespace {

// Small ranges, so that files of a few hundred KB are read in dozens of them.
constexpr int kRows = 4'000;
constexpr std::uint64_t kRange = 8192;
constexpr std::size_t kLongerThanARange = 5 * kRange;
const std::string kHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
    "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";

class ImportsAtOnce : public ExchangeTest {
 protected:
  // The records and warnings of `import` on `name` with `threads`.
  template <class Import>
  std::pair<std::vector<std::string>, std::vector<std::string>> imported(Import import, const std::string& name,
                                                                         std::size_t threads) {
    ExchangeWarnings told;
    const std::string table = "T" + std::to_string(threads) + ".MDF";
    import(fs, file(name), file(table), true, told, rt::ReadSpread(threads, kRange));
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < told.size(); ++i) kept.push_back(told[i]);
    return {records(table), kept};
  }
  template <class Import>
  void expect_the_same_whatever_the_threads(Import import, const std::string& name, std::size_t records,
                                            const std::vector<std::string>& warnings_expected) {
    const auto one = imported(import, name, 1);
    EXPECT_EQ(one.first.size(), records);
    EXPECT_EQ(one.second, warnings_expected);
    for (const std::size_t threads : {3u, 0u}) {
      const auto many = imported(import, name, threads);
      EXPECT_TRUE(many.first == one.first) << threads << " threads";
      EXPECT_EQ(many.second, one.second) << threads << " threads";
    }
  }
};

TEST_F(ImportsAtOnce, ChirpRowsOverSeveralLinesAndTheirLineNumbersComeAsFromTheTop) {
  std::string csv = kHeader;
  int line = 2;
  std::vector<std::string> warnings_expected;
  std::vector<std::string> doorcomm;
  for (int i = 0; i < kRows; ++i) {
    if (i % 1231 == 0) csv += "# a note with a \" quote\r\n", ++line;
    if (i == kRows / 2) csv += "# " + std::string(kLongerThanARange, 'c') + "\r\n", ++line;  // longer than a range
    std::string name = "Row " + std::to_string(i);
    if (i % 997 == 0) {
      name += " \xe2\x82\xac";  // no code page 437 character
      warnings_expected.push_back("line " + std::to_string(line) + ": \"\xe2\x82\xac\" written as \"?\"");
    }
    std::string comment = "plain " + std::to_string(i);
    if (i % 37 == 0) {
      // A quoted comment over three lines, its quotes doubled.
      comment = "\"first\r\nsecond, \"\"q\"\"\nthird " + std::to_string(i) + "\"";
      doorcomm.push_back("first second, \"q\" third " + std::to_string(i));
    }
    csv += std::to_string(i) + "," + name + ",146." + std::to_string(100 + i % 800) +
           ",,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,50W," + comment + ",,,,\r\n";
    line += i % 37 == 0 ? 3 : 1;
  }
  write("BIG.CSV", csv);
  ASSERT_GT(csv.size(), 40 * kRange);
  const auto one = imported(chirp_import, "BIG.CSV", 1);
  ASSERT_EQ(one.first.size(), std::size_t(kRows));
  std::vector<std::string> quoted;
  for (int i = 0; i < kRows; i += 37) quoted.push_back(one.first[std::size_t(i)].substr(one.first[std::size_t(i)].rfind('|') + 1));
  EXPECT_EQ(quoted, doorcomm);
  ASSERT_EQ(one.second.size(), warnings_expected.size());
  for (std::size_t w = 0; w < one.second.size(); ++w)
    EXPECT_EQ(one.second[w].substr(0, one.second[w].find(':')), warnings_expected[w].substr(0, warnings_expected[w].find(':')));
  expect_the_same_whatever_the_threads(chirp_import, "BIG.CSV", kRows, one.second);

  // A row that cannot be read near the end: its line named, nothing written.
  const std::string bad = "1,X,abc,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,50W,,,,,\r\n";
  expect_refused(chirp_import, csv + bad + csv.substr(kHeader.size()),
                 "line " + std::to_string(line) + ": Frequency is no number of MHz: abc", rt::ReadSpread(0, kRange));
}

TEST_F(ImportsAtOnce, GqrxLinesAndALateBadLineAsFromTheTop) {
  std::string text = "# Tag name          ;  color\nMarine              ; #c0c0c0\n\n# Frequency ; Name\n";
  int line = 5;
  std::vector<std::string> warnings_expected;
  for (int i = 0; i < kRows; ++i, ++line) {
    if (i % 2003 == 0) text += "\n", ++line;
    if (i == kRows / 2) text += "# " + std::string(kLongerThanARange, 'c') + "\n", ++line;  // longer than a range
    std::string name = "Bookmark " + std::to_string(i);
    if (i % 1499 == 0) name += " \xe2\x82\xac", warnings_expected.push_back("line " + std::to_string(line));
    text += std::to_string(156'000'000 + i * 25) + "; " + name + "; Narrow FM; " + (i % 3 ? "10000" : "12500") +
            "; Marine,Tag" + std::to_string(i % 5) + "\n";
  }
  write("BIG.CSV", text);
  ASSERT_GT(text.size(), 20 * kRange);
  const auto one = imported(gqrx_import, "BIG.CSV", 1);
  ASSERT_EQ(one.second.size(), warnings_expected.size());
  for (std::size_t w = 0; w < one.second.size(); ++w)
    EXPECT_EQ(one.second[w].substr(0, one.second[w].find(':')), warnings_expected[w]);
  expect_the_same_whatever_the_threads(gqrx_import, "BIG.CSV", kRows, one.second);
  expect_refused(gqrx_import, text + "156800000; CH 16; Narrow FM; 10000\n" + text,
                 "line " + std::to_string(line) + ": 4 fields where a bookmark has 5", rt::ReadSpread(0, kRange));
}

TEST_F(ImportsAtOnce, SdrppBookmarksAsOneReaderOfTheWholeFileGivesThem) {
  // Names that hold what a piece of the file might be cut at, escapes and a nested object.
  std::string bookmarks;
  for (int i = 0; i < kRows; ++i) {
    std::string name = "Bookmark " + std::to_string(i);
    if (i % 101 == 0) name += "},\\\"";
    if (i % 103 == 0) name += "},";
    if (i % 997 == 0) name += " \\u20ac";
    const std::string extra = i == kRows / 2 ? ",\"more\":{\"a\":[1,{\"b\":2}]}" : "";
    bookmarks += std::string(bookmarks.empty() ? "" : ",") + "\"" + name + "\":{\"bandwidth\":" +
                 (i % 3 ? "12500" : "25000") + ",\"frequency\":" + std::to_string(462'000'000 + i * 125) + extra +
                 ",\"mode\":" + std::to_string(i % 8) + "}";
  }
  // The same bookmarks after another key: read by one reader from the top.
  write("TOP.JSON", "{\"other\":1,\"bookmarks\":{" + bookmarks + "}}");
  const auto from_the_top = imported(sdrpp_import, "TOP.JSON", 1);
  ASSERT_EQ(from_the_top.first.size(), std::size_t(kRows));
  ASSERT_FALSE(from_the_top.second.empty());
  for (const std::string& layout : {"{\"bookmarks\":{" + bookmarks + "}}", "{ \"bookmarks\" : {" + bookmarks + "}}\n"}) {
    write("BIG.JSON", layout);
    expect_the_same_whatever_the_threads(sdrpp_import, "BIG.JSON", kRows, from_the_top.second);
    EXPECT_TRUE(imported(sdrpp_import, "BIG.JSON", 0).first == from_the_top.first);
  }
  // A bookmark without a frequency late in the file: its number named, nothing written.
  const std::size_t cut = bookmarks.find(",\"Bookmark " + std::to_string(kRows - 10) + "\"");
  expect_refused(sdrpp_import,
                 "{\"bookmarks\":{" + bookmarks.substr(0, cut) + ",\"Lost\":{\"mode\":0}" + bookmarks.substr(cut) + "}}",
                 "bookmark " + std::to_string(kRows - 9) + " (Lost): no frequency in Hz", rt::ReadSpread(0, kRange));
}

}  // namespace
}  // namespace kelv::data
