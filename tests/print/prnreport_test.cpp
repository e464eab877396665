// One list: the pages of the condensed and expanded forms, the questions, the free-space
// test, the group filter off while listing, Esc, the wait after each record, and the
// printer: not ready, then ready, and failing mid-list.
#include "data/group_filter.hpp"
#include "data/room_limited_fs.hpp"
#include "errors/errors.hpp"
#include "print_fixture.hpp"

namespace kelv::test {
namespace {

using namespace rt::key;

// Runs one list at a time through print::print_report and compares the bytes it leaves, in
// KELVLIST.TXT or on a DeskPrinter, with pages built separately from the same records. A test
// opens a table and types its answers ahead, because list() returns only once the report has
// ended; pages_of() then cuts the output into rows. Delays given to the terminal and hooks run
// before a keyboard wait place a key or a printer change at a chosen moment of the list.
constexpr const char* kTitle = "Listing By Agency Name";

// Holds the file system in a base class, because bases are built in the order they are listed: fs
// must exist before PrintTest's constructor receives it, which a member of PrnreportTest would
// not.
struct LimitedRoom {
  RoomLimitedFs fs;
};

class PrnreportTest : protected LimitedRoom, public PrintTest {
 protected:
  PrnreportTest() : PrintTest(fs) {}
  bool list(const std::string& title = kTitle) {
    area().go_top();
    return print::print_report(app, title, false);
  }
  // The expanded block of a record as numbered() makes it.
  static Page expanded(const Record& r) {
    // A field the record lacks prints as blanks, as county and state do for numbered() records. A
    // value must not be longer than its width, since padded() subtracts the two as unsigned sizes.
    auto field = [&](const char* name, std::size_t width) {
      auto it = r.find(name);
      return padded(it == r.end() ? "" : it->second, width);
    };
    return {put(put("", 5, "Agency Name : " + field("agency_nam", 25)), 49, "City : " + field("city", 20)),
            put(put("", 5, "County : " + field("county", 20)), 49, "State : " + field("state", 2)),
            put(put("", 5, "Group : " + field("group", 20)), 49, "Freq. No. : " + field("freq_num", 3)),
            put(put("", 5, "Frequency : " + field("frequency", 10)), 49, "Tone : " + field("tones", 13)),
            put(put("", 5, "Channel : " + field("position", 3)), 49, "Callsign : " + field("callsign", 8))};
  }
  // Destroyed before the base class's app, so a test that attaches it detaches it again with
  // attach(nullptr) before it ends.
  DeskPrinter desk;
};

TEST_F(PrnreportTest, CondensedPagesTakeFiftyOneRecordsAndEachEndsWithAFormFeed) {
  for (int n : {51, 52}) {
    const std::vector<Record> records = numbered(n);
    open_table(records);
    choose('C', 'D');
    EXPECT_TRUE(list()) << n;
    const std::vector<Page> pages = pages_of(list_file());
    EXPECT_EQ(pages, condensed_pages(kTitle, records)) << n;
    // Ten heading rows and 51 records make 61 rows; record 52 opens a second page of 10 + 1 = 11.
    ASSERT_EQ(pages.size(), std::size_t(n == 51 ? 1 : 2));
    EXPECT_EQ(pages.back().size(), n == 51 ? 61u : 11u) << "the last record on row 60, or alone on row 10";
  }
  EXPECT_EQ(area().recno(), 1u) << "the table is left on its first record";
  EXPECT_TRUE(was_shown(10, "Preparing Report... One Moment Please."));
}

TEST_F(PrnreportTest, ExpandedPagesTakeNineBlocksWithoutColumnTitles) {
  std::vector<Record> records = numbered(10);
  records[0]["county"] = "ORANGE";
  records[0]["state"] = "CA";
  records[0]["freq_num"] = "12";
  records[0]["tones"] = "127.3";
  records[0]["position"] = "7";
  records[0]["callsign"] = "KAB123";
  open_table(records);
  choose('E', 'D');
  EXPECT_TRUE(list());
  std::vector<Page> expected = {heading(kTitle, 1, false), heading(kTitle, 2, false)};
  for (std::size_t i = 0; i < records.size(); ++i) {
    Page& page = expected[i / 9];
    // Each block is five rows with a blank one before the next. Record index 8 starts at row 10 +
    // 6 * 8 = 58, and index 9 at row 10 of page 2. Resizing just before a block adds the blank
    // row, so none follows the last block.
    page.resize(10 + 6 * (i % 9));
    for (const std::string& line : expanded(records[i])) page.push_back(line);
  }
  EXPECT_EQ(pages_of(list_file()), expected);
}

TEST_F(PrnreportTest, ADeletedRecordIsMarkedInTheCondensedListOnly) {
  const std::vector<Record> records = numbered(2);
  open_table(records);
  area().go_to(2);
  area().delete_record();
  choose('C', 'D');
  list();
  EXPECT_EQ(pages_of(list_file())[0][11], condensed(records[1], true));
  choose('E', 'D');
  list();
  // The second block starts at row 10 + 6 = 16, and its agency line is expected without the "* ".
  EXPECT_EQ(pages_of(list_file())[0][16], expanded(records[1])[0]);
}

TEST_F(PrnreportTest, OnlyTheOfferedCapitalsAnswerAndQWritesNothing) {
  open_table(numbered(3));
  std::ofstream(t.file("KELVLIST.TXT")) << "earlier list";
  // The format question refuses "c" and the blank and takes "C"; the destination question refuses
  // "q" and "x" and takes "Q". That makes the four low tones.
  for (const char* key : {"c", " ", "C", "q", "x", "Q"}) answer(key);
  EXPECT_FALSE(list());
  EXPECT_EQ(low_tones(), 4);
  EXPECT_EQ(app.g.longform, "C");
  EXPECT_EQ(list_file(), "earlier list");
  EXPECT_EQ(t.terminal.keys_left(), 0u);
}

TEST_F(PrnreportTest, ADiskListNeedsTwoHundredFiftyBytesARecord) {
  open_table(numbered(3));
  std::ofstream(t.file("KELVLIST.TXT")) << "earlier list";
  // One byte short of the 750 that three records need; exactly 750 is enough below.
  fs.room = 3 * 250 - 1;
  choose('C', 'D');
  EXPECT_FALSE(list());
  EXPECT_TRUE(was_shown(10, "Disk Full"));
  EXPECT_EQ(list_file(), "earlier list");
  fs.room = 3 * 250;
  choose('C', 'D');
  EXPECT_TRUE(list());
  EXPECT_EQ(pages_of(list_file()).size(), 1u);
}

// The list file is a file of the program's folder, wherever the data files are.
TEST_F(PrnreportTest, ADiskListGoesToTheStartFolderNotTheDataDirectory) {
  open_table(numbered(2));
  std::filesystem::create_directories(t.drive_c.path() / "DATA");
  app.g.path = "\\DATA\\";
  choose('C', 'D');
  EXPECT_TRUE(list());
  EXPECT_TRUE(exists("KELVLIST.TXT"));
  EXPECT_FALSE(std::filesystem::exists(t.drive_c.path() / "DATA" / "KELVLIST.TXT"));
}

TEST_F(PrnreportTest, ATrackedGroupIsListedWithEveryOtherAndFilteredAgainAfter) {
  const std::vector<Record> records = numbered(6);
  open_table(records);
  app.g.group_open = "POLICE";
  app.g.filtered = true;
  data::set_group_filter(app);
  choose('C', 'D');
  EXPECT_TRUE(list());
  EXPECT_EQ(pages_of(list_file()), condensed_pages(kTitle, records));
  EXPECT_EQ(area().filter_text(), "group=group_open");
  EXPECT_EQ(field("agency_nam"), "AGENCY 002") << "on the group's first record";
}

TEST_F(PrnreportTest, EscEndsTheListAfterTheRecordJustWritten) {
  const std::vector<Record> records = numbered(5);
  open_table(records);
  choose('C', 'D');
  // The third record's wait runs from 600 to 900 ms, so a key at 700 ms falls inside it.
  t.terminal.type({kEsc}, 2 * 300 + 100);  // during the wait after the third record
  EXPECT_FALSE(list());
  EXPECT_EQ(pages_of(list_file()), condensed_pages(kTitle, {records.begin(), records.begin() + 3}));
  EXPECT_EQ(area().recno(), 1u);
}

TEST_F(PrnreportTest, EachRecordWaitsAThirdOfASecondForAKey) {
  open_table(numbered(5));
  choose('C', 'D');
  const std::int64_t before = t.clock.elapsed_ms();
  list();
  // The last record is waited on too, so five records take 1500 ms.
  EXPECT_EQ(t.clock.elapsed_ms() - before, 5 * 300);
}

TEST_F(PrnreportTest, ThePrinterGetsTheSamePagesAndADiskListNeedsNoPrinter) {
  const std::vector<Record> records = numbered(4);
  open_table(records);
  app.printer.attach(&desk);
  choose('C', 'P');
  EXPECT_TRUE(list());
  EXPECT_EQ(pages_of(desk.paper), condensed_pages(kTitle, records));
  desk.paper.clear();
  desk.on = false;
  choose('C', 'D');
  EXPECT_TRUE(list());
  EXPECT_EQ(desk.paper, "");
  EXPECT_EQ(pages_of(list_file()), condensed_pages(kTitle, records));
  app.printer.attach(nullptr);
}

TEST_F(PrnreportTest, APrinterNotReadyIsAskedForUntilReadyOrEsc) {
  const std::vector<Record> records = numbered(2);
  open_table(records);
  app.printer.attach(&desk);
  desk.on = false;
  int asked = 0;
  app.keyboard.set_before_wait([&] {
    if (app.screen.row_text(10).find("Turn Printer On And Press Any Key...") == std::string::npos) return;
    // The printer stays off through the first prompt, so "x" only brings the prompt back; it is on
    // before "y" is read at the second.
    if (++asked == 2) desk.on = true;
  });
  choose('C', 'P');
  t.terminal.type("xy");
  EXPECT_TRUE(list());
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(low_tones(), 2);
  EXPECT_EQ(pages_of(desk.paper), condensed_pages(kTitle, records));

  desk.paper.clear();
  desk.on = false;
  app.g.group_open = "POLICE";
  app.g.filtered = true;
  data::set_group_filter(app);
  choose('C', 'P');
  // Esc at the prompt gives up the list before any byte is sent, and the group filter must still
  // be put back.
  t.terminal.type({kEsc});
  EXPECT_FALSE(list());
  EXPECT_EQ(desk.paper, "");
  EXPECT_EQ(area().filter_text(), "group=group_open") << "the group filter is back";
  EXPECT_EQ(field("agency_nam"), "AGENCY 002");
  app.printer.attach(nullptr);
}

TEST_F(PrnreportTest, APrinterFailingMidListAnsweredYesLosesAndDoublesNothing) {
  const std::vector<Record> records = numbered(8);
  open_table(records);
  errors::ERRORSYS(app);
  // Gives row 0 a text that the printer question covers, so the last check can tell that the row
  // was restored.
  app.screen.say(0, 0, "ROW ZERO");
  app.printer.attach(&desk);
  // The write counter passes 9 only once, so the writes after the answer succeed. The 20 bytes
  // already taken stay on the paper, and the pages match only if the rest of the line follows
  // without them.
  desk.fails_at = 9;  // the third record's line, part of it taken
  desk.taken_first = 20;
  int asked = 0;
  app.keyboard.set_before_wait([&] {
    if (app.screen.row_text(0).starts_with("Printer Not Ready")) {
      ++asked;
      // The answer is typed only when the question is up; typed ahead, it would already be there
      // during the waits after the first two records.
      t.terminal.type({'y'});
    }
  });
  choose('C', 'P');
  EXPECT_TRUE(list());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(pages_of(desk.paper), condensed_pages(kTitle, records));
  EXPECT_TRUE(row_shows(0, "ROW ZERO"));
  app.printer.attach(nullptr);
}

}  // namespace
}  // namespace kelv::test
