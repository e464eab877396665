// A table another program holds (here: a work area of the test, which holds it as a
// second program would): its open is abandoned and the user meets a message and a
// choice, never an error code; the held table is never written.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "codes/codes.hpp"
#include "data/data.hpp"
#include "data/frequency_file.hpp"
#include "data_fixture.hpp"
#include "errors/errors.hpp"
#include "runtime/keyboard/key_codes.hpp"

namespace kelv::test {
namespace {

// Keeps a table open in a second work area and runs start-up, the change of database, the code
// menu and the making of a new table against it. Keys are queued before each call, and the checks
// then look at the message shown, the names in app.g and the table in area A. Where the held table
// could have been written, its bytes from before and after are compared. This constant goes with
// the start-up keys, to bring them after the title.
constexpr std::int64_t kAfterTitle = 7000;

class HeldTable : public DataFilesTest {
 protected:
  // The two agencies differ so that a test can tell from the current record which table is open.
  HeldTable() {
    errors::ERRORSYS(app);
    write_table("KELV.MDF", {{"POLICE", ""}});
    write_table("OTHER.MDF", {{"FIRE", ""}});
  }
  // Another program opens `name` for writing and keeps it open.
  void hold(const std::string& name) { other.open(rt::io::host_file_system(), t.file(name)); }
  std::string bytes(const std::string& name) const {
    std::ifstream in(t.file(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::string agency() { return app.areas.area('A').text(std::size_t(app.areas.area('A').field_index("AGENCY_NAM"))); }
  // A member, so the table stays held after hold() returns, until the test closes it or ends.
  rt::WorkArea other{'D'};
};

TEST_F(HeldTable, AtStartUpTheUserMeetsTheListAndThenTheSameMessageAgain) {
  // Leaves the held KELV.MDF as the only table there is to choose.
  std::filesystem::remove(t.file("OTHER.MDF"));
  hold("KELV.MDF");
  const std::string before = bytes("KELV.MDF");
  t.terminal.type({rt::key::kEnter, rt::key::kEsc}, kAfterTitle);
  EXPECT_THROW(data::FILECHK(app), rt::ProgramEnd);
  EXPECT_TRUE(was_shown(10, "KELV.MDF Is In Use By Another Program"));
  EXPECT_TRUE(was_shown(10, "No Files Found, Aborting Program"));
  EXPECT_FALSE(was_shown(0, "Error Code"));
  EXPECT_EQ(bytes("KELV.MDF"), before);
  EXPECT_FALSE(exists("KELVA.IDX")) << "no index built for the held table";
}

TEST_F(HeldTable, ChangeDatabaseToAHeldTableSaysSoAndEscGoesBackToTheOpenTable) {
  data::open_frequency_table(app);
  data::KELV_NDX(app);
  app.g.s_found = true;
  std::filesystem::create_directories(t.drive_c.path() / "DATA");
  std::filesystem::rename(t.file("OTHER.MDF"), t.drive_c.path() / "DATA" / "OTHER.MDF");
  other.open(rt::io::host_file_system(), (t.drive_c.path() / "DATA" / "OTHER.MDF").string());
  // Relative to the start folder, since bytes() looks names up there.
  const std::string before = bytes("../DATA/OTHER.MDF");
  app.g.path = "\\DATA\\";
  t.terminal.type({rt::key::kEnter, 'x', rt::key::kEsc});  // x ends the message
  data::PICKFILE(app);
  EXPECT_TRUE(was_shown(10, "OTHER.MDF Is In Use By Another Program"));
  EXPECT_EQ(app.g.inuse, "KELV.MDF");
  EXPECT_EQ(app.g.dbffile, "KELV.MDF");
  ASSERT_TRUE(app.areas.area('A').is_open());
  // The open table must come back complete, with its six indexes and not just its records.
  EXPECT_EQ(app.areas.area('A').index_count(), 6u);
  EXPECT_EQ(agency().substr(0, 6), "POLICE");
  EXPECT_EQ(bytes("../DATA/OTHER.MDF"), before);

  // Free again, it opens.
  other.close();
  // The same choice as before; only the hold has gone, so that alone made the difference.
  t.terminal.type({rt::key::kEnter});
  data::PICKFILE(app);
  // A table outside the start folder is kept with its full path, while KELV.MDF above has its bare
  // name.
  EXPECT_EQ(app.g.dbffile, "C:\\DATA\\OTHER.MDF");
  EXPECT_EQ(agency().substr(0, 4), "FIRE");
}

TEST_F(HeldTable, AHeldCodeTableKeepsTheCodeMenuClosed) {
  {
    // The block ends this work area once the table and its index are built, so that hold() can
    // open the table afterwards.
    rt::WorkArea codes('C');
    codes.create(rt::io::host_file_system(), t.file("KELV35.001"),
                 {{"CODE_NUM", rt::FieldType::Character, 5, 0}, {"MEANING", rt::FieldType::Character, 30, 0}});
    rt::AreaIndexes::rebuild(rt::io::host_file_system(), codes.table(), {{t.file("KELV35.002"), "code_num"}});
  }
  data::open_frequency_table(app);
  data::KELV_NDX(app);
  app.g.s_found = true;
  app.g.c_found = true;
  app.menu_state.fill_scrn = app.screen.save(3, 0, 21, 79);
  hold("KELV35.001");
  codes::CODES(app);
  EXPECT_TRUE(was_shown(10, "KELV35.001 Is In Use By Another Program"));
  ASSERT_TRUE(app.areas.area('A').is_open());
  EXPECT_EQ(agency().substr(0, 6), "POLICE") << "the frequency table is back";
}

TEST_F(HeldTable, ANewTableOverAHeldOneIsRefusedAndTheOpenTableStays) {
  data::open_frequency_table(app);
  data::KELV_NDX(app);
  app.g.s_found = true;
  hold("OTHER.MDF");
  const std::string before = bytes("OTHER.MDF");
  const std::string name = "OTHER";
  // Y agrees to the overwriting, so the refusal comes from the hold and not from the user's
  // answer.
  t.terminal.type({'Y', rt::key::kEnter});
  data::MAKEFILE(app, &name);
  EXPECT_TRUE(was_shown(10, "OTHER.MDF Is In Use By Another Program"));
  EXPECT_EQ(bytes("OTHER.MDF"), before);
  EXPECT_EQ(app.g.inuse, "KELV.MDF");
  EXPECT_TRUE(app.areas.area('A').is_open());
}

}  // namespace
}  // namespace kelv::test
