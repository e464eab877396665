// Adding records through the adding menu and the record screen.
#include <algorithm>

#include "data/room_limited_fs.hpp"
#include "records_fixture.hpp"

namespace kelv::test {
namespace {

using rt::key::kEnter;
using rt::key::kEsc;
using rt::key::kPgDn;
constexpr int kF10 = rt::key::function_key(10);

// Keys that fill agency and frequency (the first and ninth fields) on the record screen,
// passing PgDn and Enter on the last field on the way, which do not close it.
std::vector<int> add_keys(const std::string& agency, const std::string& frequency) {
  std::vector<int> keys(agency.begin(), agency.end());
  keys.push_back(kEnter);
  for (int i = 0; i < 7; ++i) keys.push_back(kEnter);
  keys.insert(keys.end(), frequency.begin(), frequency.end());
  keys.insert(keys.end(), {kEnter, kEnter, kPgDn, kF10});
  return keys;
}

// Made before the program context that asks it for free space.
struct LimitedRoom {
  RoomLimitedFs fs;
};

class RecordScreenTest : protected LimitedRoom, public RecordsTest {
 protected:
  RecordScreenTest() : RecordsTest(fs) {}
  // Add A Single Record with these keys, then back to the search menu.
  void add(const std::vector<int>& keys) {
    t.terminal.type({kEnter});
    t.terminal.type(keys);
    t.terminal.type({kEsc});
    records::ADDRECS(app);
  }
};

TEST_F(RecordScreenTest, TheFirstAddFillsThePlaceholder) {
  open_table({{}});
  add(add_keys("NEW AGENCY", "155.5"));
  ASSERT_EQ(area().reccount(), 1u);
  EXPECT_EQ(field_of(1, "agency_nam"), "NEW AGENCY");
  EXPECT_EQ(field_of(1, "frequency"), "155.5");
  EXPECT_EQ(field_of(1, "version"), "3.50");
  EXPECT_TRUE(was_shown(1, "A D D I N G   R E C O R D S"));
  EXPECT_FALSE(app.g.adding);
  EXPECT_EQ(app.g.helpword, "ADDREC");

  add(add_keys("SECOND", "160"));
  ASSERT_EQ(area().reccount(), 2u);
  EXPECT_EQ(field_of(2, "agency_nam"), "SECOND");
  EXPECT_EQ(field_of(2, "version"), "3.50");
  EXPECT_EQ(field("agency_nam"), "SECOND") << "the stored record is current";
}

TEST_F(RecordScreenTest, NothingIsStoredWithoutAgencyAndFrequency) {
  open_table({{{"agency_nam", "OLD"}, {"frequency", "150"}}});
  add(add_keys("ONLY AGENCY", ""));
  add(add_keys("", "155"));
  EXPECT_EQ(area().reccount(), 1u);
  EXPECT_EQ(std::count(app.sound.tones().begin(), app.sound.tones().end(), rt::Tone{1000, 2}), 2)
      << "F10 ran both times";
}

TEST_F(RecordScreenTest, TooLittleRoomRefusesTheScreen) {
  open_table({{}});
  fs.room = 499;
  t.terminal.type({kEnter});
  records::ADDRECS(app);  // back to the search menu at once
  EXPECT_TRUE(ever_shown("Disk Full"));
  EXPECT_FALSE(ever_shown(" F10 To Save, ESC To Abort "));
}

TEST_F(RecordScreenTest, CopiesAreMemoryVariablesOfEveryField) {
  open_table({{{"agency_nam", "A1"}, {"print", "T"}}});
  records::AUTOSTOR(app, rt::Value::logical(true));
  EXPECT_EQ(app.vars.get("agency_nam").as_text(), "A1" + std::string(23, ' '));
  EXPECT_TRUE(app.vars.get("print").as_logical());
  records::AUTOSTOR(app, rt::Value::text("not a logical"));
  EXPECT_EQ(app.vars.get("agency_nam").as_text(), std::string(25, ' '));
  EXPECT_FALSE(app.vars.get("print").as_logical());

  app.vars.declare("city", rt::Value::text("SPRINGFIELD"));
  app.vars.declare("group", rt::Value::number(7));  // another type: skipped
  app.vars.erase("tones");                          // missing: skipped
  records::AUTOSTOR(app, rt::Value::logical(true));
  app.vars.declare("city", rt::Value::text("SPRINGFIELD"));
  app.vars.declare("group", rt::Value::number(7));
  app.vars.erase("agency_nam");
  records::AUTOREP(app);
  EXPECT_EQ(field("city"), "SPRINGFIELD");
  EXPECT_EQ(field("agency_nam"), "A1");
  EXPECT_EQ(field("group"), "");
  EXPECT_EQ(field("print"), "T");
}

}  // namespace
}  // namespace kelv::test
