// The built program in a real terminal: the Code menu's grid, with Del, Ins and Enter,
// and Find A Code listing the codes that begin with the text.
#include <gtest/gtest.h>

#include "e2e/program_fixture.hpp"

namespace kelv::test {
namespace {

struct CodeGridTest : ProgramTest {
  void SetUp() override {
    ProgramTest::SetUp();
    // A skip in the base SetUp does not stop this function, so it is asked for before the table is
    // made.
    if (!IsSkipped()) make_table({Record{}});
  }
  // Expects the Code menu with its bar on the first row, because it presses Enter without moving.
  // A failed ASSERT here leaves this helper but not the calling test.
  void find_code(const std::string& text) {
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.shows("Enter The Code To Find")) << tmux.screen();
    type(text);
    tmux.keys("Enter");
  }
};

TEST_F(CodeGridTest, DelMarksInsAddsInUpperCaseEnterEditsAndFindListsTheMatches) {
  start_to_main_screen();
  tmux.keys("Right Enter");
  ASSERT_TRUE(tmux.shows("C O D E   M E N U")) << tmux.screen();
  tmux.keys("Down Enter");  // View All Codes
  ASSERT_TRUE(tmux.shows("RECEIVING POORLY")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("Code No."), std::string::npos) << tmux.screen();

  // DC and IC are tmux's names for the Delete and Insert keys.
  tmux.keys("DC");
  ASSERT_TRUE(tmux.shows("DELETED")) << tmux.screen();
  tmux.keys("DC");
  // Waiting for a text cannot prove that it is gone, so the screen is read through settled()
  // instead.
  EXPECT_EQ(settled().find("DELETED"), std::string::npos) << "Del again recalls it";

  tmux.keys("IC");
  ASSERT_TRUE(tmux.shows("F10 To Save, ESC To Abort")) << tmux.screen();
  // Both entries are typed in lower case, so the capitals looked for below can only come from the
  // program.
  type("zz-1");
  tmux.keys("Enter");
  type("made up here");
  tmux.keys("F10");
  ASSERT_TRUE(tmux.shows("MADE UP HERE")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("ZZ-1"), std::string::npos) << "stored in upper case";
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.shows("View All Codes")) << tmux.screen();

  // Works because the menu comes back with its bar on Find A Code, although View All Codes was the
  // last choice.
  find_code("ZZ");
  ASSERT_TRUE(tmux.shows("MADE UP HERE")) << tmux.screen();
  EXPECT_EQ(tmux.screen().find("RECEIVING"), std::string::npos) << "only the codes that begin with ZZ";
  tmux.keys("Enter");  // edits the code under the cursor
  ASSERT_TRUE(tmux.shows("F10 To Save, ESC To Abort")) << tmux.screen();
  // The first Esc abandons the edit and the second leaves the list of matches.
  tmux.keys("Escape");
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.shows("Find A Code")) << tmux.screen();

  // A prefix shared by several codes: 10-29 must be listed along with the code for RECEIVING WELL.
  find_code("10-2");
  ASSERT_TRUE(tmux.shows("10-29")) << tmux.screen();
  const std::string matches = settled();
  EXPECT_NE(matches.find("RECEIVING WELL"), std::string::npos) << matches;
  EXPECT_EQ(matches.find("STOP TRANSMITTING"), std::string::npos) << "10-3 does not begin with 10-2";
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.shows("Find A Code")) << tmux.screen();
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.shows(kMainScreen)) << tmux.screen();
}

}  // namespace
}  // namespace kelv::test
