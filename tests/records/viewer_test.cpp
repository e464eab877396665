// The query's search for its first match, called as the query builder calls it.
#include "query/query.hpp"
#include "records_fixture.hpp"

namespace kelv::test {
namespace {

class ViewerTest : public RecordsTest {
 protected:
  void SetUp() override {
    open_table({{{"agency_nam", "CITY FIRE"}, {"city", "BOSTON"}, {"group", "FIRE"}},
                {{"agency_nam", "ALPHA"}, {"city", "SALEM"}, {"group", "POLICE"}},
                {{"agency_nam", "BRAVO"}, {"city", "BOSTON"}, {"group", "POLICE"}}});
  }
  // VIEWER inside a frame of the query builder's variables, with `keys` for the results
  // display; the agencies it showed.
  std::vector<std::string> view(const std::string& filt, const std::string& keys) {
    std::string fld = "city", comp = "BOSTON", op = " = ";
    int pass = 2, row = 18;
    const ctx::PrivateFrame query(app.vars, {{"FIELD", &fld}, {"COMP", &comp}, {"OP", &op}, {"PASS", &pass}, {"ROW", &row}});
    app.g.filt = filt;
    t.terminal.type(keys);
    waited_on.clear();
    query::VIEWER(app);
    EXPECT_EQ(fld + comp + op, "") << "the builder's variables are emptied";
    EXPECT_EQ(pass, 0);
    EXPECT_EQ(row, 16);
    EXPECT_EQ(app.g.filt, "");
    return agencies_shown();
  }
  // Notes whether the "Searching Through" box stands while the search reads records.
  void watch_for_the_box() {
    area().set_filter([this](const rt::WorkArea&) {
      box_while_searching |= row_shows(10, "Searching Through 3 Records");
      return true;
    });
  }
  bool box_while_searching = false;
};

TEST_F(ViewerTest, HandsTheFirstMatchInTheCurrentOrderToTheResults) {
  area().delete_record();  // deleted records are searched too
  watch_for_the_box();
  EXPECT_EQ(view("city='BOSTON'", "NQ"), (std::vector<std::string>{"BRAVO", "CITY FIRE"}));
  EXPECT_TRUE(box_while_searching);
  EXPECT_EQ(low_tones(), 0);
  EXPECT_EQ(app.keyboard.inkey(), 0) << "one character 0 in the buffer";
}

TEST_F(ViewerTest, KeepsToATrackedGroupAndReportsNoMatch) {
  app.g.group_open = "FIRE";
  area().set_filter_text("group=group_open", &app.vars);
  EXPECT_EQ(view("city='BOSTON'", "NQ"), std::vector<std::string>{"CITY FIRE"});
  EXPECT_EQ(low_tones(), 1) << "Next found no further match in the group";
  EXPECT_TRUE(view("city='SALEM'", " ").empty());
  EXPECT_TRUE(was_shown(10, "No Matches Found"));
  EXPECT_EQ(low_tones(), 2);
  EXPECT_EQ(app.screen.row_text(10).find("No Matches"), std::string::npos) << "rows 4 to 20 cleared after";
}

}  // namespace
}  // namespace kelv::test
