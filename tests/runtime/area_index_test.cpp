// Indexes, seek, filters and locate through a work area, on real files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <fstream>

#include "runtime/error/error.hpp"
#include "area_index_fixture.hpp"
#include "table_fixture.hpp"

namespace kelv::test {
namespace {

using rt::RecNo;
using Recs = std::vector<RecNo>;

const std::vector<Row> kRows = {
    {"POLICE", "155010", "CITY"},   // 1
    {"FIRE", "154190", "FIRE"},     // 2
    {"AMBUL", "155340", "EMS"},     // 3
    {"FIRE", "153830", "FIREWK"},   // 4
    {"AMBUL", "154190", "EMS"},     // 5
};

TEST_F(AreaIndexTest, OrderFollowsAppendsAndReplacesInEveryIndex) {
  make(kRows);
  EXPECT_FALSE(open_indexes());  // none existed yet
  EXPECT_EQ(area.controlling(), 1u);
  EXPECT_EQ(walk(), (Recs{5, 3, 4, 2, 1}));

  add({"BUS", "150000", "CITY"});                // 6
  area.go_to(2);
  area.replace(0, "ZOO");                        // moves 2 to the end of order 1
  area.go_to(1);
  area.replace(1, "150000");                     // moves 1 ahead of 4 in order 2
  EXPECT_EQ(walk(), (Recs{5, 3, 6, 4, 1, 2}));
  EXPECT_EQ(walk_back(), (Recs{2, 1, 4, 6, 3, 5}));

  area.set_controlling(2);
  EXPECT_EQ(walk(), (Recs{1, 6, 4, 2, 5, 3}));  // equal keys in record order
  area.set_controlling(3);
  EXPECT_EQ(walk(), (Recs{6, 1, 3, 5, 2, 4}));
  area.set_controlling(0);
  EXPECT_EQ(walk(), (Recs{1, 2, 3, 4, 5, 6}));
  EXPECT_THROW(area.set_controlling(4), rt::Error);

  // Closed and opened again, the indexes fit and hold the same orders.
  area.close();
  area.open(fs(), table_path());
  EXPECT_TRUE(open_indexes());
  EXPECT_EQ(walk(), (Recs{5, 3, 6, 4, 1, 2}));
}

TEST_F(AreaIndexTest, SetControllingKeepsTheRecord) {
  make(kRows);
  open_indexes();
  area.go_to(4);
  area.set_controlling(2);
  EXPECT_EQ(area.recno(), 4u);
  area.skip(1);
  EXPECT_EQ(area.recno(), 2u);  // order 2: 153830 (4), 154190 (2, then 5)
}

TEST_F(AreaIndexTest, AtMostSixIndexes) {
  make(kRows);
  std::vector<rt::IndexSpec> seven;
  for (int i = 0; i < 7; ++i) seven.push_back({dir.file("X" + std::to_string(i) + ".IDX"), "name"});
  EXPECT_THROW(area.set_indexes(fs(), seven), rt::Error);
  EXPECT_EQ(area.index_count(), 0u);
  seven.pop_back();
  area.set_indexes(fs(), seven);
  EXPECT_EQ(area.index_count(), 6u);
}

struct SeekCase {
  std::size_t order;
  std::string text;
  RecNo expect;  // 0: not found
};

TEST_F(AreaIndexTest, SeekFindsTheFirstKeyBeginningWithTheText) {
  make(kRows);
  open_indexes();
  const SeekCase cases[] = {
      {1, "FIRE", 4},             // several match: the first in order
      {1, "AMBUL 154", 5},        // across two fields, blanks as stored
      {1, "", 5},                 // empty text: the first record in the order
      {1, "fire", 0},             // case-sensitive
      {1, "FIREX", 0},            // no match
      {1, "POLICE155010", 1},     // the whole key, at the last key of the order
      {1, "POLICE1550100", 0},    // longer than the key
      {2, "1541", 2},
      {2, "156", 0},              // past every key
      {3, "FIRE", 2},             // "FIRE  FIRE" before "FIREWKFIRE"
  };
  for (const SeekCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.order) + " '" + c.text + "'");
    area.set_controlling(c.order);
    const bool found = area.seek(c.text);
    EXPECT_EQ(found, c.expect != 0);
    EXPECT_EQ(area.found(), found);
    if (c.expect != 0) {
      EXPECT_EQ(area.recno(), c.expect);
      EXPECT_FALSE(area.eof());
    } else {
      EXPECT_TRUE(area.eof());
      EXPECT_EQ(area.recno(), 6u);
    }
  }
  area.set_controlling(0);
  EXPECT_THROW(area.seek("FIRE"), rt::Error);
}

TEST_F(AreaIndexTest, SeekAndSkipPassOverRecordsTheFilterRejects) {
  make(kRows);
  open_indexes();
  TextVariables vars;
  vars.values["group_open"] = "EMS";
  area.set_filter_text("grp=group_open", &vars);
  area.set_controlling(2);
  EXPECT_TRUE(area.seek("1541"));  // 2 is FIRE: its match 5 is the first that passes
  EXPECT_EQ(area.recno(), 5u);
  area.skip(1);
  EXPECT_EQ(area.recno(), 3u);
  EXPECT_FALSE(area.seek("155010"));  // the only match is outside the group
  EXPECT_TRUE(area.eof());
  // The walk after a seek stops with the keys that begin with the text.
  vars.values["group_open"] = "FIRE";
  EXPECT_FALSE(area.seek("155"));  // 1 and 3 match the key but not the group
}

TEST_F(AreaIndexTest, FilterFollowsItsVariableAndTheRecords) {
  make(kRows);
  open_indexes();
  TextVariables vars;
  vars.values["group_open"] = "FIRE";
  area.set_filter_text("grp=group_open", &vars);
  EXPECT_EQ(area.filter_text(), "grp=group_open");
  // Many passes under the same value, so later answers come from the passing-records
  // bitmap; every change below must still show at once.
  for (int pass = 0; pass < 40; ++pass) ASSERT_EQ(walk(), (Recs{4, 2})) << pass;
  vars.values["group_open"] = "EMS";
  EXPECT_EQ(walk(), (Recs{5, 3}));
  vars.values["group_open"] = "";  // an empty right side matches every text
  EXPECT_EQ(walk(), (Recs{5, 3, 4, 2, 1}));
  vars.values["group_open"] = "FIRE";
  for (int pass = 0; pass < 40; ++pass) walk();
  area.go_to(1);
  area.replace(2, "FIRE");  // 1 joins the group
  add({"ACE", "1", "FIRE"});  // 6 joins it too
  area.go_to(4);
  area.replace(2, "OTHER");  // 4 leaves it
  EXPECT_EQ(walk(), (Recs{6, 2, 1}));
  EXPECT_EQ(walk_back(), (Recs{1, 2, 6}));
  // File order jumps from passing record to passing record through the bitmap.
  area.set_controlling(0);
  for (int pass = 0; pass < 40; ++pass) ASSERT_EQ(walk(), (Recs{1, 2, 6})) << pass;
  area.go_to(2);
  area.replace(2, "OTHER");
  EXPECT_EQ(walk(), (Recs{1, 6}));
  EXPECT_EQ(walk_back(), (Recs{6, 1}));
  area.go_to(1);
  area.skip(1);
  EXPECT_EQ(area.recno(), 6u);
  area.skip(1);
  EXPECT_TRUE(area.eof());
  area.clear_filter();
  EXPECT_EQ(area.filter_text(), "");
  EXPECT_EQ(walk().size(), 6u);
}

TEST_F(AreaIndexTest, FilteredWalksInIndexOrderCrossLeavesBothWays) {
  // Many leaves, the passing records scattered over them and some leaves without one.
  const char* names[] = {"FIRE", "POLICE", "AMBUL", "FIREWK", "FIRE"};
  std::vector<Row> rows;
  for (int i = 0; i < 3000; ++i)
    rows.push_back({names[i % 5], std::to_string(154000 + (i * 7) % 23), i % 7 == 0 || (i > 1200 && i < 1500) ? "EMS" : "CITY"});
  make(rows);
  open_indexes();
  area.set_controlling(1);
  const Recs all = walk();
  TextVariables vars;
  vars.values["group_open"] = "EMS";
  for (const char* filter : {"grp=group_open", "grp='EMS'"}) {
    area.set_filter_text(filter, &vars);
    Recs expected;
    for (rt::RecNo rec : all)
      if (rows[rec - 1].grp == "EMS") expected.push_back(rec);
    // Enough walks under one value for the passing-records bitmap to answer.
    for (int pass = 0; pass < 4; ++pass) {
      ASSERT_EQ(walk(), expected) << filter << " pass " << pass;
      ASSERT_EQ(walk_back(), Recs(expected.rbegin(), expected.rend())) << filter << " pass " << pass;
    }
    area.clear_filter();
  }
}

TEST_F(AreaIndexTest, FilterOfTheRecordAloneInFileOrder) {
  make(kRows);
  area.set_filter_text("grp='EMS' .or. name='POLICE'", nullptr);
  EXPECT_EQ(walk(), (Recs{1, 3, 5}));
  add({"NEW", "1", "EMS"});
  area.go_to(3);
  area.replace(2, "X");
  EXPECT_EQ(walk(), (Recs{1, 5, 6}));
  EXPECT_EQ(walk_back(), (Recs{6, 5, 1}));
  area.go_to(2);  // a record the filter rejects: skipping on still finds the next one
  area.skip(1);
  EXPECT_EQ(area.recno(), 5u);
  area.skip(-1);
  EXPECT_EQ(area.recno(), 1u);
}

TEST_F(AreaIndexTest, FilterTextErrors) {
  make(kRows);
  EXPECT_THROW(area.set_filter_text("grp=", nullptr), rt::Error);
  EXPECT_THROW(area.set_filter_text("grp=nothere", nullptr), rt::Error);
  EXPECT_FALSE(area.has_filter());
  area.set_filter_text("  ", nullptr);
  EXPECT_FALSE(area.has_filter());
}

TEST_F(AreaIndexTest, LocateAndContinueFollowTheControllingOrderAndTheFilter) {
  make(kRows);
  open_indexes();
  TextVariables vars;
  vars.values["field_srch"] = "154";
  EXPECT_TRUE(area.locate("freq=field_srch .or. name='POLICE'", &vars));
  EXPECT_EQ(area.recno(), 5u);
  Recs seen{area.recno()};
  while (area.continue_locate()) seen.push_back(area.recno());
  EXPECT_EQ(seen, (Recs{5, 2, 1}));
  EXPECT_TRUE(area.eof());
  EXPECT_FALSE(area.found());
  EXPECT_FALSE(area.continue_locate());

  area.set_filter_text("grp='EMS'", nullptr);
  area.set_controlling(2);
  EXPECT_TRUE(area.locate("freq=field_srch", &vars));
  EXPECT_EQ(area.recno(), 5u);
  // Continue reads the variable anew.
  vars.values["field_srch"] = "155";
  EXPECT_TRUE(area.continue_locate());
  EXPECT_EQ(area.recno(), 3u);
  EXPECT_FALSE(area.locate("name='NOBODY'", nullptr));
  EXPECT_TRUE(area.eof());
}

TEST_F(AreaIndexTest, ContinueWithoutLocateIsAnError) {
  make(kRows);
  EXPECT_THROW(area.continue_locate(), rt::Error);
}

TEST_F(AreaIndexTest, PackRebuildsTheIndexes) {
  make(kRows);
  open_indexes();
  area.go_to(5);
  area.delete_record();
  area.go_to(2);
  area.delete_record();
  area.pack();  // 1 3 4 become 1 2 3
  EXPECT_EQ(walk(), (Recs{2, 3, 1}));
  area.set_controlling(2);
  EXPECT_EQ(walk(), (Recs{3, 1, 2}));
  area.close();
  area.open(fs(), table_path());
  EXPECT_TRUE(open_indexes());
}

TEST_F(AreaIndexTest, MissingOrDamagedIndexIsReportedAndRebuilt) {
  make(kRows);
  open_indexes();
  area.close();
  std::remove(specs()[1].path.c_str());
  std::string bytes = file_bytes(specs()[2].path);
  bytes[bytes.size() / 2] ^= 0x5A;
  put_bytes(specs()[2].path, bytes);

  area.open(fs(), table_path());
  const auto inspected = rt::AreaIndexes::inspect(fs(), area.table(), specs(), true);
  EXPECT_TRUE(inspected[0].fits());
  EXPECT_EQ(inspected[1].status, rt::index::OpenStatus::Missing);
  EXPECT_EQ(inspected[2].status, rt::index::OpenStatus::Damaged);
  EXPECT_FALSE(inspected[2].reason.empty());

  // Opened without reading them whole, the damage is met as an error, never a wrong order.
  area.set_indexes(fs(), specs());
  EXPECT_THROW(
      {
        area.set_controlling(3);
        walk();
      },
      rt::Error);

  area.close();
  std::remove(specs()[1].path.c_str());
  put_bytes(specs()[2].path, bytes);
  area.open(fs(), table_path());
  const auto found = area.set_indexes(fs(), specs(), true);
  EXPECT_TRUE(found[0].fits());
  EXPECT_EQ(found[1].status, rt::index::OpenStatus::Missing);
  EXPECT_EQ(found[2].status, rt::index::OpenStatus::Damaged);
  area.set_controlling(3);
  EXPECT_EQ(walk(), (Recs{1, 3, 5, 2, 4}));
}

// A name that a settings file gives may be anybody's file: only a missing file or one
// with our header (damaged behind it or not) is built over.
TEST_F(AreaIndexTest, AFileThatIsNotAnIndexIsAnOpenErrorAndStaysAsItWas) {
  make(kRows);
  const std::string notes = "my notes, not an index\r\n";
  put_bytes(specs()[1].path, notes);
  for (const auto& attempt : std::vector<std::function<void()>>{
           [&] { area.set_indexes(fs(), specs()); },
           [&] { rt::AreaIndexes::rebuild(fs(), area.table(), specs()); }}) {
    try {
      attempt();
      ADD_FAILURE() << "built over a file of the user's";
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.kind(), rt::ErrorKind::Open);
    }
    EXPECT_EQ(file_bytes(specs()[1].path), notes);
  }
  put_bytes(specs()[1].path, "KELVNDX1 and damage behind our header");
  EXPECT_FALSE(open_indexes());
  area.set_controlling(2);
  EXPECT_EQ(walk().size(), kRows.size());
}

TEST_F(AreaIndexTest, RebuildWritesEveryIndexInTurn) {
  make(kRows);
  for (const rt::IndexState& s : rt::AreaIndexes::inspect(fs(), area.table(), specs()))
    EXPECT_EQ(s.status, rt::index::OpenStatus::Missing);
  std::vector<std::size_t> built;
  rt::AreaIndexes::rebuild(fs(), area.table(), specs(), [&](std::size_t n) {
    built.push_back(n);
    EXPECT_TRUE(fs().exists(specs()[n - 1].path));
  });
  EXPECT_EQ(built, (std::vector<std::size_t>{1, 2, 3}));
  for (const rt::IndexState& s : rt::AreaIndexes::inspect(fs(), area.table(), specs(), true))
    EXPECT_TRUE(s.fits()) << s.reason;
  EXPECT_TRUE(open_indexes());
}

TEST_F(AreaIndexTest, TableChangedBehindTheIndexesMakesThemStale) {
  make(kRows);
  open_indexes();
  area.close();
  // The same record length, count and header date: only the record's bytes differ.
  std::string bytes = file_bytes(table_path());
  const std::size_t at = bytes.find("POLICE");
  bytes.replace(at, 6, "POLICF");
  put_bytes(table_path(), bytes);
  area.open(fs(), table_path());
  for (const rt::IndexState& s : rt::AreaIndexes::inspect(fs(), area.table(), specs()))
    EXPECT_EQ(s.status, rt::index::OpenStatus::DoesNotFit);
}

TEST_F(AreaIndexTest, ChangeStampKeptByOurWritesMatchesAFreshReading) {
  make(kRows);
  const std::uint64_t before = area.table().change_stamp();
  area.go_to(3);
  area.replace(1, "999999");
  area.delete_record();
  add({"NEW", "1", "X"});
  area.replace_all(2, [](std::string_view) { return std::string("ALL"); });
  const std::uint64_t kept = area.table().change_stamp();
  EXPECT_NE(kept, before);
  area.close();
  area.open(fs(), table_path());
  EXPECT_EQ(area.table().change_stamp(), kept);
}

TEST_F(AreaIndexTest, StampTakenFromSettledIndexesFollowsOurWrites) {
  make(kRows);
  area.close();
  let_the_table_settle();
  area.open(fs(), table_path());
  EXPECT_FALSE(open_indexes());  // built, noting the settled table
  area.close();
  area.open(fs(), table_path());
  EXPECT_TRUE(open_indexes());  // the stamp comes from the indexes, no record read
  area.go_to(2);
  area.replace(0, "ZOO");
  add({"ACE", "1", "X"});
  area.close();
  // Our writes moved the adopted stamp: a fresh reading of the table agrees with it.
  area.open(fs(), table_path());
  EXPECT_TRUE(open_indexes());
  EXPECT_EQ(walk(), (Recs{6, 5, 3, 4, 1, 2}));
}

// python3-dbf, another program, rewrites the table: our indexes must count as stale.
class OtherWriter : public AreaIndexTest {
 protected:
  void SetUp() override {
    if (std::system("/usr/bin/python3 -c 'import dbf' >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "python3-dbf is not installed";
  }
  // Runs `body` on the open table t, then `after` on the closed one at `path`.
  void python(const std::string& body, const std::string& after = "") {
    const std::string script = dir.file("w.py");
    std::ofstream(script) << "import dbf, os\npath = " << '"' << table_path() << '"'
                          << "\nt = dbf.Table(path)\nt.open(dbf.READ_WRITE)\n" << body << "t.close()\n" << after;
    ASSERT_EQ(std::system(("/usr/bin/python3 " + script).c_str()), 0);
  }
  void expect_stale() {
    area.open(fs(), table_path());
    for (const rt::IndexState& s : rt::AreaIndexes::inspect(fs(), area.table(), specs()))
      EXPECT_EQ(s.status, rt::index::OpenStatus::DoesNotFit) << s.reason;
  }
};

TEST_F(OtherWriter, AppendingOneRecord) {
  make(kRows);
  open_indexes();
  area.close();
  python("t.append(('ACE', '100000', 'FIRE'))\n");
  expect_stale();
  EXPECT_FALSE(open_indexes());
  EXPECT_EQ(walk(), (Recs{6, 5, 3, 4, 2, 1}));
}

TEST_F(OtherWriter, ChangingOneValue) {
  make(kRows);
  open_indexes();
  area.close();
  python("with t[0] as r:\n    r.name = 'ACE'\n");
  expect_stale();
  EXPECT_FALSE(open_indexes());
  EXPECT_EQ(walk(), (Recs{1, 5, 3, 4, 2}));
}

TEST_F(OtherWriter, ChangingOneValueAndPuttingTheSizeAndDatesBack) {
  make(kRows);
  area.close();
  let_the_table_settle();
  area.open(fs(), table_path());
  open_indexes();  // noted with a table state that can vouch for it
  area.close();
  python("st = os.stat(path)\nhead = open(path, 'rb').read(4)\nwith t[0] as r:\n    r.name = 'ACE'\n",
         "open(path, 'r+b').write(head)\nos.utime(path, ns=(st.st_atime_ns, st.st_mtime_ns))\n"
         "assert os.stat(path).st_size == st.st_size\n");
  expect_stale();
  EXPECT_FALSE(open_indexes());
  EXPECT_EQ(walk(), (Recs{1, 5, 3, 4, 2}));
}

}  // namespace
}  // namespace kelv::test
