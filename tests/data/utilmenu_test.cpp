/*
 * Drives UTILMENU, the File menu, with queued keys while KELV.MDF is open in area A with its
 * indexes. The constructor sets up the table and the state the menu is entered with; the tests
 * then look at the globals, the files and the screen. They cover leaving a group, undoing the
 * set-up and a visit to the conversion menu.
 */
#include <fstream>

#include "data/data.hpp"
#include "data/frequency_file.hpp"
#include "data/group_filter.hpp"
#include "data_fixture.hpp"
#include "runtime/keyboard/key_codes.hpp"

namespace kelv::test {
namespace {

class FileMenu : public DataFilesTest {
 protected:
  FileMenu() {
    write_table("KELV.MDF", {{"ENGINE 1", "FIRE"}, {"CAR 54", "POLICE"}});
    data::open_frequency_table(app);
    data::KELV_NDX(app);
    app.g.s_found = true;
    app.menu_state.fill_scrn = app.screen.save(3, 0, 21, 79);
  }
  // Chooses File menu row `row`, then Esc.
  void choose(int row) {
    // Row 1 needs no Down and row 6 needs five. The Esc after Enter ends the menu, so that
    // UTILMENU returns.
    for (int i = 1; i < row; ++i) t.terminal.type({rt::key::kDown});
    t.terminal.type({rt::key::kEnter, rt::key::kEsc});
    data::UTILMENU(app);
  }
};

TEST_F(FileMenu, ExitGroupKeepsTheFilterWhichThenAdmitsEveryRecord) {
  app.g.group_open = "FIRE";
  app.g.filtered = true;
  data::set_group_filter(app);
  choose(6);
  EXPECT_EQ(app.g.group_open, "");
  EXPECT_TRUE(app.g.filtered);
  rt::WorkArea& a = app.areas.area('A');
  int seen = 0;
  // The walk obeys the filter: while FIRE was open it would have met one record, and with the
  // group name empty it meets both.
  for (a.go_top(); !a.eof(); a.skip()) ++seen;
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(app.g.title, "F I L E   M E N U");
  EXPECT_EQ(app.g.helpword, "FILE");
}

TEST_F(FileMenu, UndoSetUpErasesOnlyTheSettingsFile) {
  std::ofstream(t.file("KELV35.CFG")) << "x";
  choose(8);
  EXPECT_FALSE(exists("KELV35.CFG"));
  EXPECT_EQ(app.g.dbffile, "KELV.MDF");
}

TEST_F(FileMenu, TheConversionMenuShowsItsTitleAndComesBackToAreaA) {
  // Eight Downs reach row 9, the conversion menu. The first Esc leaves that menu and the one
  // queued next leaves the File menu.
  t.terminal.type({rt::key::kDown, rt::key::kDown, rt::key::kDown, rt::key::kDown, rt::key::kDown,
                   rt::key::kDown, rt::key::kDown, rt::key::kDown, rt::key::kEnter, rt::key::kEsc});
  t.terminal.type({rt::key::kEsc});
  data::UTILMENU(app);
  EXPECT_TRUE(was_shown(1, "F I L E   C O N V E R S I O N"));
  EXPECT_TRUE(was_shown(10, "    MDF To Sequential    "));
  EXPECT_EQ(app.g.helpword, "FILE");
  EXPECT_EQ(app.areas.selected(), 'A');
  EXPECT_TRUE(app.areas.area('A').is_open());
}

}  // namespace
}  // namespace kelv::test
