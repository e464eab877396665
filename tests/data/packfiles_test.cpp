/*
 * Runs data::PACKFILES on a small table whose records are partly marked deleted, and on the code
 * table beside it. The fixture writes the table, gives it frequencies with leading blanks, marks
 * the deletions and then builds the indexes, in that order. Afterwards the records are read back
 * through the frequency order, so one list of strings shows which records are left, how they are
 * sorted and whether the blanks are gone.
 */
#include <algorithm>

#include "data/data.hpp"
#include "data/frequency_indexes.hpp"
#include "data/frequency_file.hpp"
#include "tables/frequency_layout.hpp"
#include "tables/frequency_table.hpp"
#include "data_fixture.hpp"
#include "runtime/value/trim.hpp"

namespace kelv::test {
namespace {

class PackFiles : public DataFilesTest {
 protected:
  // KELV.MDF open in area A with its indexes; records whose agency is in `deleted` are
  // marked deleted, and frequencies are stored with leading blanks.
  void open_table(const std::vector<Row>& rows, const std::vector<std::string>& deleted = {}) {
    app.areas.area('A').close();  // a table held open is not written over
    write_table("KELV.MDF", rows);
    data::open_frequency_table(app);
    rt::WorkArea& a = app.areas.area('A');
    const auto agency = std::size_t(a.field_index("AGENCY_NAM"));
    const auto frequency = std::size_t(a.field_index("FREQUENCY"));
    for (a.go_top(); !a.eof(); a.skip()) {
      // Frequencies fall as record numbers rise: record 1 gets "  999" and record 3 "  997".
      // Frequency order is thus the reverse of record order, and a walk that ignored the index
      // would show.
      a.replace(frequency, "  " + std::to_string(1000 - a.recno()));
      if (std::ranges::find(deleted, rt::rtrim(a.text(agency))) != deleted.end()) a.delete_record();
    }
    data::KELV_NDX(app);
  }
  // Agency and frequency of every record in order 2, with the deletion mark.
  std::vector<std::string> in_frequency_order() {
    rt::WorkArea& a = app.areas.area('A');
    // The caller gets order 1 back afterwards. Just the right end is trimmed below, so leading
    // blanks that were not removed stay visible.
    a.set_controlling(2);
    std::vector<std::string> out;
    for (a.go_top(); !a.eof(); a.skip())
      out.push_back(std::string(a.deleted() ? "*" : "") + rt::rtrim(a.text(1)) + "|" + rt::rtrim(a.text(2)));
    a.set_controlling(1);
    return out;
  }
};

TEST_F(PackFiles, RemovesDeletedRecordsLeftAlignsFrequenciesAndClosesTheGroup) {
  open_table({{"ONE", "FIRE"}, {"TWO", "FIRE"}, {"THREE", "POLICE"}}, {"TWO"});
  app.g.group_open = "FIRE";
  app.g.filtered = true;
  data::PACKFILES(app);
  // TWO is gone and 997 sorts before 999, both without their blanks.
  EXPECT_EQ(in_frequency_order(), (std::vector<std::string>{"THREE|997", "ONE|999"}));
  EXPECT_EQ(app.g.group_open, "");
  EXPECT_TRUE(app.g.filtered);
  EXPECT_EQ(app.areas.area('A').filter_text(), "group=group_open");
  EXPECT_TRUE(was_shown(10, "Reindexing Database... One Moment Please"));
  EXPECT_TRUE(row_shows(23, " Bytes"));
  EXPECT_TRUE(data::indexes_fit(app));
}

TEST_F(PackFiles, AllDeletedLeavesThePlaceholderAndALoneDeletedRecordStays) {
  open_table({{"ONE", ""}, {"TWO", ""}}, {"ONE", "TWO"});
  data::PACKFILES(app);
  // The one record left has a blank agency and frequency; its VERSION marks it as the placeholder.
  EXPECT_EQ(in_frequency_order(), (std::vector<std::string>{"|"}));
  rt::WorkArea& a = app.areas.area('A');
  a.go_top();
  EXPECT_EQ(a.text(std::size_t(a.field_index("VERSION"))), "3.50");

  open_table({{"ONE", ""}}, {"ONE"});
  data::PACKFILES(app);
  // A single record is not packed even when deleted: it keeps its mark and its leading blanks.
  EXPECT_EQ(in_frequency_order(), (std::vector<std::string>{"*ONE|  999"}));
  EXPECT_FALSE(app.g.filtered);
  EXPECT_EQ(app.areas.area('A').filter_text(), "");
}

TEST_F(PackFiles, TheCodeTableIsPackedAndReindexedOnlyWhenFound) {
  {
    rt::WorkArea codes('C');
    codes.create(rt::io::host_file_system(), t.file("KELV35.001"),
                 {{"CODE_NUM", rt::FieldType::Character, 5, 0}, {"MEANING", rt::FieldType::Character, 30, 0}});
    for (const char* code : {"20", "10", "30"}) {
      codes.append_blank();
      codes.replace(0, code);
    }
    // Marks code 30, the third record, so a pack leaves two. The block then ends and closes the
    // area before PACKFILES needs the file.
    codes.go_to(3);
    codes.delete_record();
  }
  open_table({{"ONE", ""}});
  data::PACKFILES(app);
  // With c_found still false the code table gets no index.
  EXPECT_FALSE(exists("KELV35.002"));

  app.g.c_found = true;
  data::PACKFILES(app);
  ASSERT_TRUE(exists("KELV35.002"));
  rt::WorkArea codes('C');
  codes.open(rt::io::host_file_system(), t.file("KELV35.001"), false);
  EXPECT_EQ(codes.reccount(), 2u);
  const auto states = rt::AreaIndexes::inspect(rt::io::host_file_system(), codes.table(),
                                               {{t.file("KELV35.002"), "code_num"}}, true);
  EXPECT_TRUE(states.at(0).fits());
  // Work on the code table must not leave area A on another file.
  EXPECT_EQ(app.areas.area('A').table().path(), t.file("KELV.MDF"));
}

}  // namespace
}  // namespace kelv::test
