/*
 * Checks PICKFILE, which offers the tables of the data directory and switches to the chosen one. A
 * choice sets the file name and the six index names from drive and path, closes the group and
 * opens the table in area A. Esc and an empty directory leave the current file name alone.
 */
#include "data/data.hpp"
#include "data_fixture.hpp"
#include "runtime/keyboard/key_codes.hpp"

namespace kelv::test {
namespace {

class PickFile : public DataFilesTest {
 protected:
  PickFile() {
    app.g.s_found = true;  // the File menu's Change Database: a table is open
    std::filesystem::create_directories(t.drive_c.path() / "DATA");
  }
};

TEST_F(PickFile, TheChosenTableGivesTheFileAndIndexNamesFromTheDataDirectory) {
  rt::WorkArea area('D');
  area.create(rt::io::host_file_system(), (t.drive_c.path() / "DATA" / "RADIO.MDF").string(),
              data::frequency_fields());
  area.close();
  app.g.path = "\\DATA\\";
  app.g.group_open = "FIRE";
  t.terminal.type({rt::key::kEnter});
  data::PICKFILE(app);

  EXPECT_EQ(app.g.dbffile, "C:\\DATA\\RADIO.MDF");
  EXPECT_EQ(app.g.inuse, "RADIO.MDF");
  // The index names are the table's name without its extension plus a letter, from RADIOA.IDX to
  // RADIOF.IDX.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(app.g.s_index[i], std::string("C:\\DATA\\RADIO") + char('A' + i) + ".IDX");
  EXPECT_EQ(app.g.group_open, "");
  EXPECT_TRUE(row_shows(10, "Opening RADIO.MDF"));
  EXPECT_TRUE(row_shows(14, "Index(s) File Missing... Reindexing"));
  EXPECT_TRUE(std::filesystem::exists(t.drive_c.path() / "DATA" / "RADIOF.IDX"));
  // The table was created without records, so the one counted here was added while it was being
  // opened.
  EXPECT_EQ(app.areas.area('A').reccount(), 1u);
  EXPECT_EQ(app.sound.tones().front(), (rt::Tone{2000, 2}));
}

TEST_F(PickFile, EscKeepsTheOpenTableWithoutAMessage) {
  // There has to be a table to offer, or the call would end in the No Files Found message instead
  // of waiting for Esc.
  write_table("RADIO.MDF");
  t.terminal.type({rt::key::kEsc});
  const std::string before = app.screen.dump();
  data::PICKFILE(app);
  EXPECT_EQ(app.g.dbffile, "KELV.MDF");
  EXPECT_EQ(app.screen.dump(), before);
}

TEST_F(PickFile, AnEmptyDataDirectorySaysNoFilesFound) {
  app.g.path = "\\DATA\\";
  data::PICKFILE(app);
  EXPECT_TRUE(row_shows(10, "No Files Found"));
  EXPECT_EQ(app.g.dbffile, "KELV.MDF");
  EXPECT_TRUE(app.g.s_found);
}

}  // namespace
}  // namespace kelv::test
