// HELP: the topic chosen for where the user is, the text shown from the help table, and
// what help leaves behind: screen, colour, cursor, work area, key bindings and buffer.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "help/help.hpp"
#include "help/help_topic.hpp"
#include "runtime/keyboard/key_codes.hpp"
#include "support/test_app.hpp"

namespace kelv::help {
namespace {

using namespace rt::key;

TEST(HelpTopic, TheFirstTestThatFitsChoosesTheTopic) {
  struct Case {
    const char* proc;
    const char* helpword;
    int ret_val;
    const char* topic;
  };
  const Case cases[] = {
      {"MAINMENU", "GENERAL", 1, "GEN_HELP"},
      {"MAINMENU", "QUIT", 1, "GEN_HELP"},
      {"POPMENU", "QUIT", 3, "QUIT_HELP"},
      {"POPMENU", "SEARCH", 3, "SEARCH_CAL"},
      {"POPMENU", "SEARCH", 9, "ENTER_HELP"},
      {"POPMENU", "SEARCH", 10, "NO_HELP"},
      {"POPONE", "SEARCH", 6, "SEARCH_POS"},  // a search's prompt: the row chosen before (VALUE)
      {"KELVSCRN", "ADDREC", 1, "EDIT_HELP"},  // the record screen comes before ADDREC
      {"CODESCRN", "CODES", 2, "EDIT_HELP"},
      {"KELVSCRN", "KELV", 0, "EDIT_HELP"},
      {"EDIT_FINDS", "KELV", 0, "KELV_HELP"},
      {"POPMENU", "QUERY", 2, "SEARCH_QUE"},
      {"DBEDIT", "VIEW", 0, "SEARCH_VW"},
      {"POPMENU", "PRINT", 9, "NO_HELP"},
      {"POPMENU", "PRINT", 4, "PRINT_LIST"},
      {"POPMENU", "FILECNVT", 1, "MDFTOSEQ"},  // before FILE, which it begins with
      {"POPMENU", "FILECNVT", 4, "NO_HELP"},
      {"POPMENU", "FILE", 2, "MAKE"},
      {"POPMENU", "FILE", 9, "CONVERT"},
      {"POPMENU", "FILE", 10, "NO_HELP"},
      {"POPMENU", "CODES", 1, "VIEW_CODES"},
      {"POPMENU", "CODES", 3, "NO_HELP"},
      {"POPMENU", "ADDREC", 2, "MERG_HELP"},
      {"POPMENU", "ADDREC", 3, "NO_HELP"},
      {"POPONE", "MDFTOSEQ", 1, "MDFTOSEQ"},
      {"POPONE", "REMAKE", 3, "REMAKE"},
      {"POPMENU", "GENERAL", 1, "NO_HELP"},
      {"POPMENU", "search", 1, "NO_HELP"},  // the comparison keeps case
  };
  for (const Case& c : cases)
    EXPECT_EQ(help_topic(c.proc, c.helpword, c.ret_val), c.topic) << c.proc << " " << c.helpword << " " << c.ret_val;
}

class HelpTest : public ::testing::Test {
 protected:
  HelpTest() {
    ctx::Globals& g = app.g;
    g.maincolor = "W+/B,GR+/N";
    g.menucolor = "N/W,W+/N";
    g.shadow = "N/N";
    app.modes.wrap = true;
    app.keyboard.set_before_wait([this] {
      app.screen.refresh();
      std::vector<std::string> rows;
      for (int row = 0; row < 25; ++row) rows.push_back(app.screen.row_text(row));
      waited_on.push_back(std::move(rows));
    });
  }
  // HELP.DAT in work area B with these keys, each with the text "TEXT OF " and its key.
  void help_table(const std::vector<std::string>& keys) {
    rt::WorkArea& area = app.areas.select('B');
    area.create(app.fs, t.file("HELP.DAT"),
                {{"HELP_TYPE", rt::FieldType::Character, 10, 0}, {"HELP_MEMO", rt::FieldType::Memo, 10, 0}});
    for (const std::string& key : keys) {
      area.append_blank();
      area.replace(0, key);
      area.replace(1, "TEXT OF " + key + "\r\nSECOND LINE");
    }
    area.go_top();
    app.areas.select('A');
    app.g.help_found = true;
    bind_help_key(app);
  }
  // The texts the viewer showed on its first row, in order (repeats in a row dropped).
  std::vector<std::string> shown() const {
    std::vector<std::string> texts;
    for (const auto& rows : waited_on) {
      if (rows[5].substr(5, 8) != "TEXT OF ") continue;
      std::string text = rows[5].substr(5, rows[5].find(' ', 13) - 5);
      if (texts.empty() || texts.back() != text) texts.push_back(text);
    }
    return texts;
  }
  // A screen to come back to: a pattern in W/N.
  void fill_screen() {
    app.screen.set_color("W/N");
    for (int row = 0; row < 25; ++row) app.screen.say(row, 0, std::string(80, char('a' + row % 26)));
  }

  test::TestApp t;
  ctx::App& app = t.app;
  std::vector<std::vector<std::string>> waited_on;
};

TEST_F(HelpTest, F1InAPopUpMenuShowsTheHighlightedItemsTextAndPutsEverythingBack) {
  help_table({"SEARCH_AG", "SEARCH_FR", "SEARCH_CAL"});
  fill_screen();
  app.areas.select('D');
  app.areas.area('B').skip(2);
  app.g.helpword = "SEARCH";
  const std::string before = app.screen.save_all();
  // The third row, F1, F1 again in the text (nothing: help is not nested), Esc, Enter.
  t.terminal.type({kDown, kDown, kF1, kF1, kEsc, kEnter});
  const int choice = app.ui.POPMENU({"   One   ", "   Two   ", "   Three "}, "N/N", app.g.menucolor, "mainhold");
  EXPECT_EQ(choice, 3);
  EXPECT_EQ(shown(), std::vector<std::string>{"TEXT OF SEARCH_CAL"});
  bool second_line = false;
  for (const auto& rows : waited_on) second_line = second_line || rows[6].substr(5, 11) == "SECOND LINE";
  EXPECT_TRUE(second_line);
  EXPECT_EQ(app.screen.save_all(), before) << "screen and cursor as before";
  EXPECT_EQ(app.screen.color(), "W/N");
  EXPECT_EQ(app.areas.selected(), 'D');
  EXPECT_EQ(app.areas.area('B').recno(), 1u) << "the help table on its first record";
  EXPECT_TRUE(app.keyboard.is_bound(kF1));
  EXPECT_FALSE(app.keyboard.is_bound(kEsc));
  EXPECT_EQ(app.vars.type("LOOKUP"), rt::ValueType::Undefined) << "LOOKUP lives only while help runs";
}

TEST_F(HelpTest, TheViewerClearsTheWorkAreaInMenuColourAndKeepsTheCursor) {
  help_table({"GEN_HELP"});
  std::uint8_t viewer_attr = 0, edge_attr = 0;
  bool cursor_in_viewer = true;
  app.keyboard.set_before_wait([&] {
    viewer_attr = app.screen.at(4, 1).attr;
    edge_attr = app.screen.at(3, 1).attr;
    cursor_in_viewer = app.screen.cursor_visible();
  });
  for (const bool visible : {true, false}) {
    SCOPED_TRACE(visible);
    fill_screen();
    app.screen.set_cursor(12, 40);
    app.screen.show_cursor(visible);
    t.terminal.type({kEsc});
    HELP(app, "MAINMENU", 0, "");
    EXPECT_EQ(viewer_attr, 0x70) << "rows 4 to 20 cleared in N/W";
    EXPECT_EQ(edge_attr, 0x07) << "row 3 left alone";
    EXPECT_FALSE(cursor_in_viewer);
    EXPECT_EQ(app.screen.cursor_visible(), visible);
    EXPECT_EQ(app.screen.cursor_row(), 12);
    EXPECT_EQ(app.screen.cursor_col(), 40);
    EXPECT_EQ(app.screen.at(4, 1).ch, 'e');
  }
}

TEST_F(HelpTest, ATopicFindsTheFirstKeyThatBeginsWithIt) {
  help_table({"MAKEFILE", "MAKE", "CHANGE"});
  app.g.helpword = "FILE";
  app.ui.set_value(2);  // no menu waits: VALUE is the item
  t.terminal.type({kEsc});
  HELP(app, "POPONE", 0, "");
  EXPECT_EQ(shown(), std::vector<std::string>{"TEXT OF MAKEFILE"});
}

// After help Esc does what it did before: nothing on the menu bar, Enter in a one-line
// input box, and back to the menu bar from the quit menu, where it is not bound.
TEST_F(HelpTest, EscDoesAfterHelpWhatItDidBefore) {
  help_table({"GEN_HELP", "QUIT_HELP", "MDFTOSEQ", "EDIT_HELP"});
  struct Case {
    const char* proc;
    const char* helpword;
    bool esc_bound;  // by the waiting screen, before F1
  };
  for (const Case& c : {Case{"MAINMENU", "GENERAL", true}, Case{"POPMENU", "QUIT", false},
                        Case{"POPONE", "MDFTOSEQ", true}, Case{"KELVSCRN", "ADDREC", false}}) {
    SCOPED_TRACE(c.proc);
    waited_on.clear();
    app.g.helpword = c.helpword;
    // The waiting screen's own Esc, which must not stop Esc from leaving the text.
    bool ran = false;
    if (c.esc_bound) app.keyboard.bind(kEsc, [&ran](const rt::HotKeyCall&) { ran = true; });
    t.terminal.type({kEsc});
    HELP(app, c.proc, 0, "");
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_FALSE(ran) << "Esc left the text";
    EXPECT_EQ(app.keyboard.is_bound(kEsc), c.esc_bound);
    app.keyboard.set_last_key(-99);
    EXPECT_EQ(app.keyboard.inkey(), kNone);
    EXPECT_EQ(app.keyboard.last_key(), kNone) << "the code-0 key";
    if (c.esc_bound) {
      app.keyboard.binding(kEsc)(rt::HotKeyCall{c.proc, 0, ""});
      EXPECT_TRUE(ran) << "the screen's own Esc is back";
    }
    app.keyboard.unbind(kEsc);
  }
}

TEST_F(HelpTest, WithoutTheTableOrATextNothingIsShownAndTheKeysStaySet) {
  help_table({"GEN_HELP"});
  struct Case {
    bool help_found;
    const char* proc;
    const char* helpword;
  };
  // No help table; help itself waiting; a topic the table has no text for (NO_HELP).
  for (const Case& c : {Case{false, "MAINMENU", "GENERAL"}, Case{true, "HELP", "GENERAL"},
                        Case{true, "POPMENU", "GENERAL"}}) {
    SCOPED_TRACE(c.proc);
    app.g.help_found = c.help_found;
    app.g.helpword = c.helpword;
    app.keyboard.stuff({'x'});
    HELP(app, c.proc, 0, "");
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(app.keyboard.is_bound(kF1));
    app.keyboard.set_last_key(-99);
    EXPECT_EQ(app.keyboard.inkey(), kNone);
    EXPECT_EQ(app.keyboard.last_key(), kNone) << "the buffer holds the code-0 key";
    app.keyboard.set_last_key(-99);
    EXPECT_EQ(app.keyboard.inkey(), kNone);
    EXPECT_EQ(app.keyboard.last_key(), -99) << "and nothing else";
    EXPECT_EQ(app.areas.selected(), 'A');
  }
}

}  // namespace
}  // namespace kelv::help
