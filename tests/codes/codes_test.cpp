// The Code menu over the code table, and the entry window of a code.
#include <filesystem>
#include <fstream>

#include "codes/codes.hpp"
#include "data/group_filter.hpp"
#include "data/room_limited_fs.hpp"
#include "records/records_fixture.hpp"
#include "runtime/table/area_indexes.hpp"

namespace kelv::test {
namespace {

using rt::key::kDown;
using rt::key::kEnter;
using rt::key::kEsc;
using rt::key::kUp;
constexpr int kF2 = rt::key::function_key(2);
constexpr int kF10 = rt::key::function_key(10);

// Made before the program context that asks it for free space.
struct LimitedRoom {
  RoomLimitedFs fs;
};

// Bases are built in the order written, so LimitedRoom must stay first: fs has to exist when
// RecordsTest receives it and has to outlive the program context.
class CodesTest : protected LimitedRoom, public RecordsTest {
 protected:
  CodesTest() : RecordsTest(fs) {
    open_table({{{"agency_nam", "B FIRE"}, {"group", "FIRE"}},
                {{"agency_nam", "A POLICE"}, {"group", "POLICE"}},
                {{"agency_nam", "C FIRE"}, {"group", "FIRE"}}});
    // CODEHELP does not run here, so the flag it would raise is set by hand.
    app.g.c_found = true;
    // A hyphen sorts before a digit, so 10-1, 10-2, 100, 11 is already index order and record
    // numbers match positions in the index.
    code_table({"10-1", "10-2", "100", "11"});
  }
  // KELV35.001 in the start folder with these codes, and its index KELV35.002.
  void code_table(const std::vector<std::string>& codes) {
    rt::WorkArea area('D');
    area.create(app.fs, t.file("KELV35.001"),
                {{"CODE_NUM", rt::FieldType::Character, 10, 0}, {"USAGE", rt::FieldType::Character, 50, 0}});
    for (const std::string& code : codes) {
      area.append_blank();
      area.replace(0, code);
      area.replace(1, "MEANING OF " + code);
    }
    // The index is built after the last record is written; built earlier, it would lack keys and
    // count as stale.
    rt::AreaIndexes::rebuild(app.fs, area.table(), {{t.file("KELV35.002"), "code_num"}});
  }
  // Whether KELV35.002 fits its table.
  bool code_index_fits() {
    // A fresh area reads the files again, so the answer tells what CODES left on disk and not what
    // an open area remembers.
    rt::WorkArea area('D');
    area.open(app.fs, t.file("KELV35.001"));
    return rt::AreaIndexes::inspect(app.fs, area.table(), {{t.file("KELV35.002"), "code_num"}}, true).at(0).fits();
  }
  // F2 notes what the program stands on while a menu waits.
  void note_on_f2() {
    app.keyboard.bind(kF2, [this](const rt::HotKeyCall&) {
      rt::WorkArea& a = app.areas.area('A');
      // Names are asked for by a number starting at 1, while replace above counts fields from 0.
      first_field = a.field_name(1);
      print = app.vars.get("PRINT").as_logical() ? "T" : "F";
      screen = app.menu_state.screen;
      helpword = app.g.helpword;
    });
  }
  std::string first_field, print, screen, helpword;
};

// Each pass types F2 first, so the notes are taken while the menu waits and before the leaving
// keys are read. What CODES restored is checked after it returns.
TEST_F(CodesTest, TheCodeTableStandsInAreaAWhileTheMenuRunsThenTheFrequencyTableComesBack) {
  app.g.group_open = "FIRE";
  app.g.filtered = true;
  data::set_group_filter(app);
  note_on_f2();
  // Leaving by Esc, and by the third row (reached upwards, as the bar wraps).
  for (const std::vector<int>& leave : {std::vector<int>{kEsc}, std::vector<int>{kUp, kEnter}}) {
    // Without this, the second pass could succeed on the note left by the first.
    first_field.clear();
    t.terminal.type({kF2});
    t.terminal.type(leave);
    codes::CODES(app);
    EXPECT_EQ(first_field, "CODE_NUM");
    EXPECT_EQ(print, "F") << "PRINT is a false logical while the menu runs";
    EXPECT_EQ(screen, "codescrn");
    EXPECT_EQ(helpword, "CODES");
    EXPECT_TRUE(was_shown(1, "C O D E   M E N U"));
    EXPECT_TRUE(was_shown(10, "   Find A Code         "));
    // PRINT belongs to the menu run: it must be gone afterwards, not merely false.
    EXPECT_EQ(app.vars.type("PRINT"), rt::ValueType::Undefined);

    EXPECT_EQ(app.areas.selected(), 'A');
    EXPECT_GE(area().field_index("AGENCY_NAM"), 0);
    // The frequency table has to come back with its full set of indexes, in the order of the first
    // one, and not just be opened again.
    EXPECT_EQ(area().index_count(), 6u);
    EXPECT_EQ(area().controlling(), 1u);
    EXPECT_EQ(area().filter_text(), "group=group_open") << "the tracked group again";
    // A POLICE sorts first but fails the group filter, so the cursor must stand on B FIRE.
    EXPECT_EQ(field("agency_nam"), "B FIRE") << "the first record of the group in agency order";
  }
}

// No code equals 10, yet it is found because 10-1, 10-2 and 100 begin with it; 12 matches nothing
// and brings up the notice.
TEST_F(CodesTest, FindACodeSearchesTheCodeTable) {
  struct Case {
    const char* text;
    bool not_found;
  };
  for (const Case& c : {Case{"12", true}, Case{"10", false}, Case{"10-1", false}}) {
    SCOPED_TRACE(c.text);
    // Screens pile up in waited_on over the whole test, so the notice for 12 would otherwise still
    // be on record when 10 is checked.
    waited_on.clear();
    app.sound.forget();
    t.terminal.type({kEnter});
    answer(c.text);
    // Cuts the notice short, or leaves the browse of the matches.
    t.terminal.type({c.not_found ? kEnter : kEsc});
    // The key before this one ends the search; this one leaves the menu itself.
    t.terminal.type({kEsc});
    codes::CODES(app);
    EXPECT_TRUE(was_shown(10, "Enter The Code To Find : "));
    EXPECT_EQ(ever_shown("Record Not Found"), c.not_found);
    EXPECT_GE(area().field_index("AGENCY_NAM"), 0);
  }
}

// The three states are made one after the other on the same files, each starting from an index the
// step before has repaired.
TEST_F(CodesTest, AStaleOrDamagedCodeIndexIsRebuiltAMissingOneIsAnOpenError) {
  {
    // No index is set on this area, so KELV35.002 keeps four keys for what are now five records.
    // The block closes the table before CODES opens it.
    rt::WorkArea other('D');  // another program adds a code behind the index's back
    other.open(app.fs, t.file("KELV35.001"));
    other.append_blank();
    other.replace(0, "10-3");
  }
  ASSERT_FALSE(code_index_fits());
  t.terminal.type({kEsc});
  codes::CODES(app);
  EXPECT_TRUE(code_index_fits());

  {
    // Opening for both reading and writing keeps the existing contents, so just the 200 bytes from
    // offset 600 are overwritten. The end of the block flushes them to disk.
    std::fstream index(t.file("KELV35.002"), std::ios::in | std::ios::out | std::ios::binary);
    index.seekp(600);
    index << std::string(200, '\xFF');
  }
  ASSERT_FALSE(code_index_fits());
  t.terminal.type({kEsc});
  codes::CODES(app);
  EXPECT_TRUE(code_index_fits());

  std::filesystem::remove(t.file("KELV35.002"));
  // The error is caught by hand because its kind and values are checked too. The value is the bare
  // file name, without the folder.
  try {
    codes::CODES(app);
    ADD_FAILURE() << "no open error";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.kind(), rt::ErrorKind::Open);
    EXPECT_EQ(e.info().values, std::vector<std::string>{"KELV35.002"});
  }
}

// Calls the entry window directly, without the menu around it, so the constructor sets up what
// CODES would have: the code table in area A under its index, and the screen name.
class CodeScreenTest : public CodesTest {
 protected:
  CodeScreenTest() {
    rt::WorkArea& a = app.areas.select('A');
    a.open(app.fs, t.file("KELV35.001"));
    a.set_indexes(app.fs, {{t.file("KELV35.002"), "code_num"}});
    a.go_top();
    app.menu_state.screen = "codescrn";
  }
  // The entry window with these keys.
  void entry(bool adding, const std::vector<int>& keys) {
    // This flag decides whether CODESCRN appends a record or edits the current one. It is lowered
    // again afterwards so that one entry cannot influence the next.
    app.g.adding = adding;
    t.terminal.type(keys);
    codes::CODESCRN(app);
    app.g.adding = false;
  }
  // Builds the key strokes for both fields: the code, Enter to reach the meaning, the meaning,
  // then the closing key. An empty text adds no keys, so an empty code starts with Enter.
  static std::vector<int> keys(const std::string& code, const std::string& usage, int last) {
    std::vector<int> k(code.begin(), code.end());
    k.push_back(kEnter);
    k.insert(k.end(), usage.begin(), usage.end());
    k.push_back(last);
    return k;
  }
  std::string code_of(rt::RecNo n) { return field_of(n, "code_num"); }
};

TEST_F(CodeScreenTest, AddingStoresTheCodeInUpperCaseWithF10) {
  entry(true, keys("10-99x", "lower meaning", kF10));
  // The fixture has four codes, so the added one is record 5. The test stops here if it is absent,
  // since the reads below need it.
  ASSERT_EQ(area().reccount(), 5u);
  EXPECT_EQ(code_of(5), "10-99X");
  EXPECT_EQ(field_of(5, "usage"), "LOWER MEANING");
  EXPECT_TRUE(was_shown(10, "║  CODE No." + std::string(26, ' ') + "USAGE"));
  EXPECT_TRUE(was_shown(12, "10-99X"));
  EXPECT_TRUE(was_shown(14, "═ F10 To Save, ESC To Abort ═"));
  EXPECT_EQ(app.screen.row_text(10).substr(5, 12), std::string(12, ' ')) << "the window is gone";
  // The window must hand back what it took for itself: the F10 binding, the escape mode and the
  // cursor.
  EXPECT_FALSE(app.keyboard.is_bound(kF10));
  EXPECT_FALSE(app.modes.escape);
  EXPECT_FALSE(app.screen.cursor_visible());
}

// The entries lack in turn the meaning, the code and the saving key. The last one edits instead of
// adding, so record 1 is read back besides the count.
TEST_F(CodeScreenTest, NothingIsStoredWithoutCodeAndMeaningOrOnEsc) {
  entry(true, keys("10-50", "", kF10));
  entry(true, keys("", "NO CODE", kF10));
  entry(true, keys("10-50", "ABANDONED", kEsc));
  entry(false, keys("CHANGED", "ABANDONED", kEsc));
  EXPECT_EQ(area().reccount(), 4u);
  EXPECT_EQ(code_of(1), "10-1");
  EXPECT_EQ(field_of(1, "usage"), "MEANING OF 10-1");
}

TEST_F(CodeScreenTest, EditingStoresIntoTheCurrentCodeAndEnterOnTheLastFieldKeepsTheWindow) {
  area().go_to(3);  // 100
  std::vector<int> k{'9'};  // overtypes the first character
  // Enter moves on to the meaning, and neither the second Enter nor Down on that last field may
  // save or close. F10 then stores 900 with the meaning untouched.
  k.insert(k.end(), {kEnter, kEnter, kDown, kF10});
  entry(false, k);
  EXPECT_EQ(area().reccount(), 4u);
  EXPECT_EQ(code_of(3), "900");
  EXPECT_EQ(field_of(3, "usage"), "MEANING OF 100");
}

TEST_F(CodeScreenTest, TooLittleRoomOnTheCurrentDriveRefusesTheWindow) {
  // The limit lies between 99 and 100, and 100 itself is enough. The refusal comes before any
  // field is read, so the first entry needs no keys. The program context uses this same fs object,
  // so a new value counts at once.
  fs.room = 99;
  entry(true, {});
  EXPECT_TRUE(ever_shown("Disk Full"));
  EXPECT_FALSE(ever_shown("CODE No."));
  fs.room = 100;
  entry(true, keys("10-77", "ROOM ENOUGH", kF10));
  EXPECT_EQ(area().reccount(), 5u);
}

}  // namespace
}  // namespace kelv::test
