// The built program in a real terminal: F1 on the menus, in a one-line input box and on
// the record screen, and the Code menu.
#include <gtest/gtest.h>

#include "e2e/program_fixture.hpp"

namespace kelv::test {
namespace {

struct HelpE2eTest : ProgramTest {
  // KELV.MDF with one record, so that start-up has a table to open.
  void SetUp() override {
    ProgramTest::SetUp();
    if (!IsSkipped()) make_table({{{"AGENCY_NAM", "FIRE DEPT"}, {"FREQUENCY", "154.430"}}});
  }
  // F1 shows the help text headed `heading`; Esc takes it away and `back` shows again.
  void help_shows(const std::string& heading, const std::string& back) {
    tmux.keys("F1");
    ASSERT_TRUE(tmux.shows(heading)) << tmux.screen();
    tmux.keys("Escape");
    ASSERT_TRUE(tmux.shows(back)) << tmux.screen();
    EXPECT_EQ(tmux.screen().find(heading), std::string::npos) << tmux.screen();
  }
};

TEST_F(HelpE2eTest, OnTheMenuBarTheSearchMenuAndTheRecordScreen) {
  start_to_main_screen();
  help_shows("THE MAIN MENU", kMainScreen);
  tmux.keys("Escape");
  EXPECT_NE(settled().find(kMainScreen), std::string::npos) << "Esc on the bar still does nothing";

  tmux.keys("Enter");
  ASSERT_TRUE(tmux.shows("S E A R C H   M E N U")) << tmux.screen();
  tmux.keys("Down Down");
  help_shows("CALLSIGN SEARCH", "Callsign Search");
  tmux.keys("Up Up Up F1");  // QUIT To Main Menu has no text
  const std::string quit_row = settled();
  EXPECT_NE(quit_row.find("Agency Name Search"), std::string::npos) << quit_row;

  // Enter New Records, Add A Single Record: the record screen comes before ADDREC.
  tmux.keys("Up Enter");
  ASSERT_TRUE(tmux.shows("A D D I N G   R E C O R D S")) << tmux.screen();
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.shows("F10 To Save, ESC To Abort")) << tmux.screen();
  help_shows("THE RECORD SCREEN", "Agency/Usage  :");
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.shows("Merge Another File")) << tmux.screen();
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.shows("Agency Name Search")) << tmux.screen();
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.shows(kMainScreen)) << tmux.screen();
  quit();
  EXPECT_TRUE(ended_in_a_hurry()) << tmux.screen();
}

TEST_F(HelpE2eTest, OnTheFileMenuInAConversionPromptAndOnTheCodeMenu) {
  start_to_main_screen();
  tmux.keys("Right Right Right Enter");
  ASSERT_TRUE(tmux.shows("F I L E   M E N U")) << tmux.screen();
  help_shows("CHANGE DATABASE", "F I L E   M E N U");
  tmux.keys("Up Up Enter");  // File Conversion
  ASSERT_TRUE(tmux.shows("F I L E   C O N V E R S I O N")) << tmux.screen();
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.shows("Enter The File To Convert")) << tmux.screen();
  help_shows("MDF TO SEQUENTIAL", "Enter The File To Convert");
  type("NONE");
  tmux.keys("Escape");  // still ends the input as Enter does
  ASSERT_TRUE(tmux.shows("Enter The File To Create")) << tmux.screen();
  type("OUT");
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.shows("Data File Not Found")) << tmux.screen();
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.shows("Reorganize Sequential")) << tmux.screen();
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.shows("QUIT To Main Menu")) << tmux.screen();
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.shows(kMainScreen)) << tmux.screen();

  tmux.keys("Left Left Enter");  // the Code menu, from the File menu's place on the bar
  ASSERT_TRUE(tmux.shows("C O D E   M E N U")) << tmux.screen();
  help_shows("THE CODE TABLE", "Find A Code");
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.shows("Enter The Code To Find")) << tmux.screen();
  type("12");
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.shows("Record Not Found")) << tmux.screen();
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.shows("View All Codes")) << tmux.screen();
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.shows(kMainScreen)) << tmux.screen();
  tmux.keys("Right Right Right Enter Enter");  // from Code Menu to Quit
  EXPECT_TRUE(ended_in_a_hurry()) << tmux.screen();
}

// After F1 in the quit menu, Esc there still goes back to the menu bar.
TEST_F(HelpE2eTest, EscLeavesTheQuitMenuAfterHelp) {
  start_to_main_screen();
  tmux.keys("Left Enter");
  ASSERT_TRUE(tmux.shows("   Resume   ")) << tmux.screen();
  help_shows("LEAVING THE PROGRAM", "   Resume   ");
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.shows(kMainScreen)) << tmux.screen();
  EXPECT_EQ(settled().find("   Resume   "), std::string::npos) << tmux.screen();
  tmux.keys("Enter");  // the bar stayed on Quit
  ASSERT_TRUE(tmux.shows("   Resume   ")) << tmux.screen();
  tmux.keys("Enter");
  EXPECT_TRUE(ended_in_a_hurry()) << tmux.screen();
}

}  // namespace
}  // namespace kelv::test
