/*
 * Checks three small helpers: FILES, which tells whether its arguments all name files,
 * order_for_field, which turns a field name into an index order, and the SETORDER pair, which
 * makes such an order control the open table. The order tests need a real table with its six
 * indexes open, so their fixture builds one.
 */
#include "data/data.hpp"
#include "data/frequency_file.hpp"
#include "data_fixture.hpp"

namespace kelv::test {
namespace {

using Files = DataFilesTest;

// No arguments at all count as true. Case and a full path do not matter, but a directory, a number
// or a logical value makes the answer false.
TEST_F(Files, TrueOnlyWhenEveryArgumentIsATextNamingAFile) {
  write_table("KELV.MDF");
  std::filesystem::create_directories(t.file("SUB"));
  const std::string there = "KELV.MDF", missing = "NONE.MDF";
  const std::vector<std::pair<std::vector<rt::Arg>, bool>> cases = {
      {{}, true},
      {{there}, true},
      {{std::string("kelv.mdf"), std::string("C:\\RADIO\\KELV.MDF")}, true},
      {{there, missing}, false},
      {{there, 3.0}, false},
      {{true}, false},
      {{std::string("SUB")}, false},
  };
  for (const auto& [names, expected] : cases) EXPECT_EQ(data::FILES(app, names), expected) << names.size();
}

TEST(OrderForField, MapsTheSixKeyedFieldsAndAnyOtherToOne) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"agency_nam", 1}, {"frequency", 2}, {"CALLSIGN", 3}, {"city", 4},   {"group", 5},
      {"position", 6},   {"county", 1},    {"code_num", 1}, {"", 1},       {"grou", 1}};
  for (const auto& [field, order] : cases) EXPECT_EQ(data::order_for_field(field), order) << field;
}

class SetOrder : public DataFilesTest {
 protected:
  SetOrder() {
    write_table("KELV.MDF", {{"A", "G"}});
    data::open_frequency_table(app);
    data::KELV_NDX(app);
  }
  std::size_t order() { return app.areas.area('A').controlling(); }
};

// Pass 0 alone changes nothing; when pass 1 names the same field, city takes order 4. A pass 1
// that differs brings order 1 back, and pass 2 leaves it there. SETORDER2 needs no notes and
// switches at once.
TEST_F(SetOrder, TheQueryBuilderPassesAgreeBeforeTheOrderChanges) {
  data::OrderNotes notes;
  data::SETORDER1(app, 0, "city", notes);
  EXPECT_EQ(order(), 1u);
  data::SETORDER1(app, 1, "city", notes);
  EXPECT_EQ(order(), 4u);
  data::SETORDER1(app, 0, "city", notes);
  data::SETORDER1(app, 1, "group", notes);
  EXPECT_EQ(order(), 1u);
  data::SETORDER1(app, 2, "position", notes);
  EXPECT_EQ(order(), 1u);
  data::SETORDER2(app, "callsign");
  EXPECT_EQ(order(), 3u);
}

}  // namespace
}  // namespace kelv::test
