// The print menu: each list in its own order from the first record, Tagged Only and its
// marks, and the count a query list is checked with.
#include "data/group_filter.hpp"
#include "print_fixture.hpp"
#include "records/record_fields.hpp"

namespace kelv::test {
namespace {

using namespace rt::key;

// Long after every wait of a list: the list's own waits do not take it.
constexpr std::int64_t kAfterTheList = 1'000'000;

class PrintMenuTest : public PrintTest {
 protected:
  // Row `row` of the print menu, then the answers.
  void pick(int row, char form, char destination, std::int64_t after_ms = 0) {
    std::vector<int> keys(std::size_t(row - 1), kDown);
    keys.push_back(kEnter);
    t.terminal.type(keys, after_ms);
    choose(form, destination);
  }
  void menu(std::int64_t leave_after_ms = kAfterTheList) {
    t.terminal.type({kEsc}, leave_after_ms);
    print::PRINTMENU(app);
  }
  // The agencies of a condensed list file, in the order listed.
  std::vector<std::string> listed() {
    std::vector<std::string> agencies;
    for (const Page& page : pages_of(list_file()))
      for (std::size_t row = 10; row < page.size(); ++row) agencies.push_back(rt::rtrim(page[row].substr(5, 25)));
    return agencies;
  }
  void mark(std::initializer_list<rt::RecNo> records) {
    for (rt::RecNo n : records) {
      area().go_to(n);
      records::toggle_print_mark(area());
    }
  }
  std::vector<std::string> marks() {
    std::vector<std::string> seen;
    for (rt::RecNo n = 1; n <= area().reccount(); ++n) seen.push_back(field_of(n, "print"));
    return seen;
  }
};

TEST_F(PrintMenuTest, EachListTakesItsOrderFromTheFirstRecord) {
  open_table({{{"agency_nam", "BRAVO"}, {"frequency", "155.000"}, {"callsign", "KC"}, {"position", "2"}},
              {{"agency_nam", "ALPHA"}, {"frequency", "156.000"}, {"callsign", "KA"}, {"position", "3"}},
              {{"agency_nam", "CHARLIE"}, {"frequency", "154.000"}, {"callsign", "KB"}, {"position", "1"}}});
  struct Case {
    int row;
    const char* title;
    std::vector<std::string> agencies;
  } cases[] = {{1, "Listing By Agency Name", {"ALPHA", "BRAVO", "CHARLIE"}},
               {2, "Listing By Frequency", {"CHARLIE", "BRAVO", "ALPHA"}},
               {3, "Listing By Callsign", {"ALPHA", "CHARLIE", "BRAVO"}},
               {6, "Listing By Memory Position", {"CHARLIE", "BRAVO", "ALPHA"}}};
  for (const Case& c : cases) {
    area().go_to(2);  // wherever the table stood
    pick(c.row, 'C', 'D');
    menu();
    EXPECT_EQ(listed(), c.agencies) << c.title;
    EXPECT_EQ(rt::alltrim(pages_of(list_file())[0][5]), c.title);
    EXPECT_EQ(area().controlling(), 1u) << "order 1 on leaving";
  }
  EXPECT_TRUE(was_shown(1, "R E P O R T   P R I N T I N G"));
  EXPECT_EQ(app.g.helpword, "PRINT");
}

TEST_F(PrintMenuTest, TaggedOnlyListsTheMarkedAndClearsThemOnceAllArePrinted) {
  open_table(numbered(5));
  mark({4, 2});
  pick(8, 'C', 'D');
  pick(1, 'C', 'D', kAfterTheList);  // Agency List in the same visit
  t.terminal.type({kEsc}, kAfterTheList);
  // The tagged list file is overwritten by the second list; keep it when the first ends.
  std::vector<std::string> tagged;
  std::vector<std::string> marks_after;
  app.keyboard.set_before_wait([&] {
    if (tagged.empty() && app.screen.row_text(1).find("P R I N T   M E N U") != std::string::npos &&
        exists("KELVLIST.TXT")) {
      tagged = listed();
      marks_after = marks();
    }
  });
  print::PRINTMENU(app);
  EXPECT_EQ(tagged, (std::vector<std::string>{"AGENCY 002", "AGENCY 004"}));
  EXPECT_EQ(marks_after, std::vector<std::string>(5, "F"));
  EXPECT_EQ(listed().size(), 5u) << "a following list takes every record";
}

TEST_F(PrintMenuTest, MarksStayWhenTheTaggedListIsNotPrintedToTheEnd) {
  open_table(numbered(5));
  mark({1, 3, 5});
  // Q at the destination, and Esc during the wait after the second record.
  pick(8, 'C', 'Q');
  pick(8, 'C', 'D', kAfterTheList);
  t.terminal.type({kEsc}, 300 + 100);
  menu();
  EXPECT_EQ(listed(), (std::vector<std::string>{"AGENCY 001", "AGENCY 003"}));
  EXPECT_EQ(marks(), (std::vector<std::string>{"T", "F", "T", "F", "T"}));
}

// The list covers every group, so the count before it and the clearing after it do too.
TEST_F(PrintMenuTest, WithATrackedGroupTaggedOnlyCountsListsAndClearsEveryGroup) {
  open_table(numbered(4));
  app.g.group_open = "POLICE";
  app.g.filtered = true;
  data::set_group_filter(app);
  t.terminal.type({kDown, kDown, kDown, kDown, kDown, kDown, kDown, kEnter});
  menu();
  EXPECT_TRUE(was_shown(10, "No Tags Found")) << "no group has a mark";
  EXPECT_EQ(low_tones(), 1);

  mark({1, 3});  // both FIRE
  data::set_group_filter(app);
  pick(8, 'C', 'D');
  menu();
  EXPECT_EQ(app.g.kount, 2);
  EXPECT_EQ(listed(), (std::vector<std::string>{"AGENCY 001", "AGENCY 003"}));
  data::clear_group_filter(app);
  EXPECT_EQ(marks(), std::vector<std::string>(4, "F"));
}

TEST_F(PrintMenuTest, BuildAQueryListListsTheFiltersRecordsOnly) {
  open_table(numbered(5));
  // City, GREATER THAN, "CITY 003", DONE.
  std::vector<int> keys(6, kDown);
  keys.push_back(kEnter);
  for (int list_row : {4, 4}) {
    keys.insert(keys.end(), std::size_t(list_row - 1), kDown);
    keys.push_back(kEnter);
  }
  for (char c : std::string("CITY 003")) keys.push_back(c);
  keys.insert(keys.end(), {kEnter, kDown, kDown, kEnter});
  t.terminal.type(keys);
  choose('C', 'D');
  menu();
  EXPECT_TRUE(was_shown(1, "P R I N T   Q U E R Y"));
  EXPECT_EQ(app.g.kount, 2);
  EXPECT_EQ(listed(), (std::vector<std::string>{"AGENCY 004", "AGENCY 005"}));
  EXPECT_EQ(rt::alltrim(pages_of(list_file())[0][5]), "Listing By Query");
  EXPECT_FALSE(app.g.prnquery);
  EXPECT_EQ(app.g.filt, "");
}

TEST_F(PrintMenuTest, MarkPrnCountsTheQuerysRecordsOfEveryGroup) {
  open_table(numbered(12));
  app.g.filt = "agency_nam='AGENCY 00'";
  area().go_to(5);
  std::string notice;
  app.keyboard.set_before_wait([&] { notice = app.screen.row_text(10); });
  print::MARK_PRN(app);
  EXPECT_EQ(app.g.kount, 9);
  EXPECT_EQ(area().recno(), 1u);
  app.g.group_open = "POLICE";
  app.g.filtered = true;
  data::set_group_filter(app);
  t.terminal.type({'k'});
  print::MARK_PRN(app);
  EXPECT_EQ(app.g.kount, 9) << "every group, as the list prints them";
  EXPECT_EQ(field("agency_nam"), "AGENCY 002") << "the group's first record, the filter on again";
  app.keyboard.inkey(0);
  EXPECT_EQ(rt::alltrim(notice), "") << "rows 4 to 20 are cleared after the count";
}

}  // namespace
}  // namespace kelv::test
