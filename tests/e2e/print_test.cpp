// The built program's Print Menu in a real terminal: a list to disk compared row by row
// with the layout, the expanded form, a query list, Tagged Only and its marks, and the printer of
// KELV_PRINTER not ready, then ready, and failing mid-list.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "e2e/program_fixture.hpp"
#include "print/list_layout.hpp"
#include "runtime/table/work_area.hpp"

namespace kelv::test {
namespace {

// Compared as part of whole pages, so it must match the program's heading letter for letter.
constexpr const char* kTitle = "Listing By Agency Name";

struct PrintE2eTest : ProgramTest {
  void start(const std::string& printer) {
    start_to_main_screen("", "KELV_PRINTER=" + shell_quoted(printer));
    tmux.keys("Right Right Enter");
    ASSERT_TRUE(tmux.shows("P R I N T   M E N U")) << tmux.screen();
  }
  // Row `row` of the print menu and the two answers; waits for the menu to come back
  // unless told not to.
  void list(int row, const std::string& form, const std::string& destination, bool wait = true) {
    tmux.keys(repeat("Down ", row - 1) + "Enter");
    ASSERT_TRUE(tmux.shows("Press (C) For A Condensed List")) << tmux.screen();
    type(form);
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.shows("Press (P) To Print, (D) To Disk, or (Q) To Quit")) << tmux.screen();
    type(destination);
    tmux.keys("Enter");
    if (wait) {
      ASSERT_TRUE(back_in_the_menu()) << tmux.screen();
    }
  }
  // Out of the print menu and the program.
  void leave() {
    tmux.keys("Escape");
    ASSERT_TRUE(tmux.shows(kMainScreen)) << tmux.screen();
    tmux.keys("Right Right Enter Enter");  // the bar stands on Print Menu
    ASSERT_TRUE(ended_in_a_hurry()) << tmux.screen();
  }
  static std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  }
  // Each record's wait for Esc is cut short: a key that comes after it went to the next
  // record's, or to the menu, which has no use for a blank.
  bool back_in_the_menu() {
    return tmux.cut_notices_until("   QUIT To Main Menu    ", 0);
  }
  std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Waits up to `seconds` for the file at path to hold `bytes`.
  bool holds(const std::string& path, const std::string& bytes, double seconds = 20) {
    for (int i = 0; i < int(seconds * 20); ++i) {
      if (read(path) == bytes) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return read(path) == bytes;
  }
  // The date on the page: today as mm/dd/yy.
  static std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%m/%d/%y", &local);
    return text;
  }
  std::vector<ListedRecord> records(int n, bool make = true) {
    std::vector<ListedRecord> rs = numbered(n);
    if (make) make_table(rs);
    return rs;
  }
  // The bytes of these records' condensed list.
  static std::string condensed_bytes(const std::vector<ListedRecord>& rs, const std::string& title = kTitle) {
    std::string bytes;
    for (const Page& page : condensed_pages(title, rs, today())) {
      for (const std::string& row : page) bytes += row + "\r\n";
      bytes += '\f';
    }
    return bytes;
  }
  std::vector<std::string> marks() {
    rt::WorkArea area('D');
    area.open(rt::io::host_file_system(), folder.file("KELV.MDF"), false);
    std::vector<std::string> seen;
    for (; !area.eof(); area.skip()) seen.push_back(area.text(std::size_t(area.field_index("PRINT"))));
    return seen;
  }
};

TEST_F(PrintE2eTest, CondensedListOfFiftyTwoRecordsToDisk) {
  // One more than a page takes: 51 records fill page 1 and the 52nd opens page 2.
  const std::vector<ListedRecord> rs = records(52);
  start("");
  list(1, "C", "D");
  const std::vector<Page> pages = pages_of(read(folder.file("KELVLIST.TXT")));
  const std::vector<Page> expected = condensed_pages(kTitle, rs, today());
  // Stops the test before the loops index a page that is not there; the row counts are asserted
  // below for the same reason.
  ASSERT_EQ(pages.size(), 2u);
  for (std::size_t p = 0; p < expected.size(); ++p) {
    ASSERT_EQ(pages[p].size(), expected[p].size()) << "page " << p + 1;
    for (std::size_t row = 0; row < expected[p].size(); ++row)
      EXPECT_EQ(pages[p][row], expected[p][row]) << "page " << p + 1 << " row " << row;
  }
  // Indexes start at 0, so rs[51] is the 52nd record; rows 0 to 9 hold the heading.
  EXPECT_EQ(pages[1][10], condensed(rs[51])) << "the 52nd record on page 2 at row 10";
  EXPECT_NE(pages[1][3].find("Page 2"), std::string::npos);
  leave();
}

TEST_F(PrintE2eTest, ExpandedListToDisk) {
  // Not written yet, because the callsign and tone are added to the first record before the table
  // is made.
  std::vector<ListedRecord> rs = records(10, false);
  rs[0]["callsign"] = "KAB123";
  rs[0]["tones"] = "127.3";
  make_table(rs);
  start("");
  list(1, "E", "D");
  const std::vector<Page> pages = pages_of(read(folder.file("KELVLIST.TXT")));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(Page(pages[0].begin(), pages[0].begin() + 10), heading(kTitle, 1, false, today()));
  // The left half of a block starts at column 5 and the right half at column 49, both counted from
  // 0, with values padded to a fixed width.
  EXPECT_EQ(pages[0][10], put(put("", 5, "Agency Name : " + padded("AGENCY 001", 25)), 49, "City : " + padded("CITY 001", 20)));
  EXPECT_EQ(pages[0][13], put(put("", 5, "Frequency : " + padded("151.190", 10)), 49, "Tone : " + padded("127.3", 13)));
  // An empty channel still takes its three blanks, so the row keeps its shape.
  EXPECT_EQ(pages[0][14], put(put("", 5, "Channel : " + padded("", 3)), 49, "Callsign : " + padded("KAB123", 8)));
  // Blocks begin every six rows from row 10: the ninth at 10 + 8 * 6 = 58. Its five rows end at
  // 62, which makes 63 rows counted from 0, and the tenth record goes to page 2.
  EXPECT_EQ(pages[0].size(), 63u) << "nine blocks, the last on rows 58 to 62";
  EXPECT_EQ(pages[1][10].substr(0, 29), "     Agency Name : AGENCY 010");
  leave();
}

TEST_F(PrintE2eTest, TaggedRecordsKeepTheirMarksAfterQAndLoseThemOnceListed) {
  std::vector<ListedRecord> rs = records(4, false);
  // Tags the second and the fourth record.
  rs[1]["print"] = "T";
  rs[3]["print"] = "T";
  make_table(rs);
  start("");
  // Answers Q at the destination, which must leave the marks alone; otherwise the next list would
  // come out empty.
  list(8, "C", "Q");
  list(8, "C", "D");  // lists both: Q kept their marks
  leave();
  EXPECT_EQ(read(folder.file("KELVLIST.TXT")), condensed_bytes({rs[1], rs[3]}, "Tagged Records"));
  // The two records listed now read F like the two that were never tagged.
  EXPECT_EQ(marks(), (std::vector<std::string>{"F", "F", "F", "F"}));
}

TEST_F(PrintE2eTest, QueryListTakesTheFiltersRecords) {
  const std::vector<ListedRecord> rs = records(5);
  start("");
  // The query entry is row 7. list() cannot be used here, as the query builder comes before the
  // question about the form.
  tmux.keys(repeat("Down ", 6) + "Enter");
  ASSERT_TRUE(tmux.shows("< Field List >")) << tmux.screen();
  EXPECT_NE(tmux.row(1).find("P R I N T   Q U E R Y"), std::string::npos) << tmux.row(1);
  tmux.keys("Down Down Down Enter");  // City
  ASSERT_TRUE(tmux.shows("< Operators >")) << tmux.screen();
  tmux.keys("Down Down Down Enter");  // GREATER THAN
  ASSERT_TRUE(tmux.shows("Enter Value To Compare -> ")) << tmux.screen();
  type("CITY 003");
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.shows("   DONE    ")) << tmux.screen();
  // DONE is the third connector; with it the filter is complete and the usual two questions
  // follow.
  tmux.keys("Down Down Enter");
  ASSERT_TRUE(tmux.shows("Press (C) For A Condensed List")) << tmux.screen();
  type("C");
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.shows("Press (P) To Print, (D) To Disk, or (Q) To Quit")) << tmux.screen();
  type("D");
  tmux.keys("Enter");
  ASSERT_TRUE(back_in_the_menu()) << tmux.screen();
  // GREATER THAN is strict: CITY 003 itself stays out and only records 4 and 5 are listed.
  EXPECT_EQ(read(folder.file("KELVLIST.TXT")), condensed_bytes({rs[3], rs[4]}, "Listing By Query"));
  leave();
}

TEST_F(PrintE2eTest, APrinterNotReadyThenReady) {
  const std::vector<ListedRecord> rs = records(3);
  const std::string paper = folder.file("desk/paper.txt");  // no such folder yet: switched off
  start(paper);
  // Does not wait for the menu, since the printer message comes first.
  list(1, "C", "P", false);
  ASSERT_TRUE(tmux.shows("Turn Printer On And Press Any Key...")) << tmux.screen();
  tmux.keys("x");
  ASSERT_TRUE(tmux.shows("Turn Printer On And Press Any Key...")) << "still off";
  // With the folder there the paper file can be created, which is what makes this printer ready.
  std::filesystem::create_directory(folder.file("desk"));
  tmux.keys("x");
  ASSERT_TRUE(back_in_the_menu()) << tmux.screen();
  // The whole file is compared, so the failed tries before must have left nothing extra on the
  // paper.
  EXPECT_TRUE(holds(paper, condensed_bytes(rs)));
  leave();
}

// A spooler that, while the flag file stands, takes part of the list and ends, as a printer
// switched off mid-list; without the flag it takes everything.
struct FailingSpoolerTest : PrintE2eTest {
  void SetUp() override {
    PrintE2eTest::SetUp();
    // Each chunk is appended to the paper before the lines are counted, so what was taken stays
    // taken. At twenty lines or more the script removes the flag and ends; a second run finds no
    // flag, appends to the same file and reads to the end. It therefore fails once only.
    std::ofstream(folder.file("spooler.py")) << "import os, sys\n"
                                                "out, flag = sys.argv[1], sys.argv[2]\n"
                                                "lines = 0\n"
                                                "while True:\n"
                                                "    chunk = os.read(0, 65536)\n"
                                                "    if not chunk: break\n"
                                                "    with open(out, 'ab') as f: f.write(chunk)\n"
                                                "    lines += chunk.count(b'\\n')\n"
                                                "    if lines >= 20 and os.path.exists(flag):\n"
                                                "        os.remove(flag)\n"
                                                "        sys.exit(0)\n";
    // Left empty, as the spooler asks only whether the file exists.
    std::ofstream(folder.file("off.flag")) << "";
  }
  std::string spooler() {
    // The leading bar makes the printer a command that is fed the list through a pipe, instead of
    // a file to write.
    return "|python3 " + folder.file("spooler.py") + " " + folder.file("paper.txt") + " " + folder.file("off.flag");
  }
};

TEST_F(FailingSpoolerTest, AnsweredYesGoesOnWithNoLineLostOrDoubled) {
  // Ten heading rows and thirty records make forty lines, well past the twenty at which the
  // spooler gives up.
  const std::vector<ListedRecord> rs = records(30);
  start(spooler());
  list(1, "C", "P", false);
  ASSERT_TRUE(tmux.shows("Printer Not Ready", 60)) << tmux.screen();
  EXPECT_NE(tmux.row(0).find("Retry? (Y/N)"), std::string::npos) << tmux.row(0);
  tmux.keys("y");
  ASSERT_TRUE(back_in_the_menu()) << tmux.screen();
  // Equal only if the retry goes on exactly where the first spooler stopped: a repeated line or a
  // skipped one changes the bytes.
  EXPECT_TRUE(holds(folder.file("paper.txt"), condensed_bytes(rs))) << read(folder.file("paper.txt"));
  leave();
}

TEST_F(FailingSpoolerTest, AnsweredNoEndsWithCodeSix) {
  records(30);
  start(spooler());
  list(1, "C", "P", false);
  ASSERT_TRUE(tmux.shows("Printer Not Ready", 60)) << tmux.screen();
  tmux.keys("n");
  ASSERT_TRUE(tmux.shows("KELVARA! Error Code 6 ")) << tmux.screen();
  EXPECT_TRUE(tmux.cut_notices_until("PROMPT")) << "the program ended";
}

}  // namespace
}  // namespace kelv::test
