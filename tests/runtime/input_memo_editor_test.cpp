// The text editor: wrapping with soft breaks, line breaks, the editing keys, the ends
// and the user function.
#include <gtest/gtest.h>

#include "runtime/input/memo_editor.hpp"
#include "runtime/keyboard/key_codes.hpp"
#include "support/headless_services.hpp"

namespace kelv::rt {
namespace {

using namespace key;
constexpr int kCtrlT = 20;

struct MemoEditorTest : ::testing::Test {
  test::HeadlessServices s;

  // Edits text in a window of rows 5 to 7 and width columns from column 2.
  std::string edit(const std::string& text, const std::vector<int>& keys, int width = 10, bool editing = true,
                   std::function<int(int)> udf = nullptr) {
    // The keys are queued before the editor starts, so they must include one that ends it;
    // otherwise the script runs out and ScriptExhausted is thrown.
    s.terminal.type(keys);
    return memoedit(s.screen, s.keyboard, s.modes, MemoEdit{text, 5, 2, 7, 1 + width, editing, std::move(udf)});
  }
  static std::vector<int> typed(const std::string& text, std::vector<int> then = {kCtrlW}) {
    std::vector<int> keys(text.begin(), text.end());
    keys.insert(keys.end(), then.begin(), then.end());
    return keys;
  }
};

TEST_F(MemoEditorTest, WrapsAtWordsWithItsSoftBreakAndShowsTheLines) {
  s.modes.insert = true;
  // At width 10, ONE TWO THREE would need 13 columns, so the line breaks after TWO and keeps its
  // space before the soft break. A word wider than the window is cut at 10 characters: FOURTEENLE,
  // then TTERS.
  EXPECT_EQ(edit("", typed("ONE TWO THREE FOURTEENLETTERS")),
            "ONE TWO \x8D\nTHREE \x8D\nFOURTEENLE\x8D\nTTERS");
  EXPECT_EQ(s.keyboard.last_key(), kCtrlW);
  EXPECT_EQ(s.text(5, 2, 10), "THREE     ") << "the window follows the cursor to the last line";
  EXPECT_EQ(s.text(7, 2, 10), "TTERS     ");

  // Soft breaks handed in are wrapped again for the window's width; hard ones stay.
  EXPECT_EQ(edit("ONE TWO \x8D\nTHREE\r\nFOUR", {kCtrlW}, 20), "ONE TWO THREE\r\nFOUR");
  EXPECT_EQ(s.text(5, 2, 20), "ONE TWO THREE       ");
  EXPECT_EQ(s.text(6, 2, 20), "FOUR                ");
}

TEST_F(MemoEditorTest, EditingKeys) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<int> keys;
    bool insert;
    std::string result;
  };
  // Each case starts at the first character. In the case on keeping the column, three Rights reach
  // offset 3 of ABCD, the first Down stops at the end of the shorter EF, and the second returns to
  // offset 3 of GHIJ, where x overwrites the J.
  const std::vector<Case> cases = {
      {"overwrite", "ABCD", {'x', 'y', kCtrlW}, false, "xyCD"},
      {"insert", "ABCD", {'x', kCtrlW}, true, "xABCD"},
      {"overwrite at the end appends", "AB", {kEnd, 'C', kCtrlW}, false, "ABC"},
      {"Enter splits in insert mode", "ABCD", {kRight, kRight, kEnter, kCtrlW}, true, "AB\r\nCD"},
      {"Enter in overwrite mode goes to the next line", "AB\r\nCD", {kEnter, 'x', kCtrlW}, false, "AB\r\nxD"},
      {"Enter on the last line adds one", "AB", {kEnter, 'x', kCtrlW}, false, "AB\r\nx"},
      {"Backspace joins lines", "AB\r\nCD", {kDown, kHome, kBackspace, kCtrlW}, true, "ABCD"},
      {"Del joins lines", "AB\r\nCD", {kEnd, kDel, kCtrlW}, true, "ABCD"},
      {"Ctrl-Y deletes the line", "AB\r\nCD\r\nEF", {kDown, kCtrlY, kCtrlW}, true, "AB\r\nEF"},
      {"Ctrl-T deletes the word", "ONE TWO", {kCtrlT, kCtrlW}, true, "TWO"},
      {"Up and Down keep the column", "ABCD\r\nEF\r\nGHIJ", {kRight, kRight, kRight, kDown, kDown, 'x', kCtrlW}, false, "ABCD\r\nEF\r\nGHIx"},
      {"Ctrl-PgDn and Ctrl-PgUp", "AB\r\nCD", {kCtrlPgDn, 'x', kCtrlPgUp, 'y', kCtrlW}, true, "yAB\r\nCDx"},
      {"Left over a line break", "AB\r\nCD", {kDown, kLeft, 'x', kCtrlW}, true, "ABx\r\nCD"},
      {"code page 437 bytes", "", {0x82, 0xB0, kCtrlW}, true, "\x82\xB0"},
  };
  for (const Case& c : cases) {
    // The mode lives in the shared services and outlasts an edit, so each case sets its own.
    s.modes.insert = c.insert;
    EXPECT_EQ(edit(c.text, c.keys), c.result) << c.name;
  }
}

TEST_F(MemoEditorTest, InsToggleIsSharedAndEscAbandonsAtOnce) {
  s.modes.insert = false;
  EXPECT_EQ(edit("ABC", {kIns, 'x', kEsc}), "ABC");
  EXPECT_EQ(s.keyboard.last_key(), kEsc);
  EXPECT_TRUE(s.modes.insert) << "Ins switched the mode every input shares";
}

TEST_F(MemoEditorTest, PgDnShowsTheNextWindowful) {
  std::string text;
  for (char c = 'A'; c <= 'H'; ++c) text += std::string(1, c) + "\r\n";
  text += "I";
  // Nine lines in a window of three rows: two PgDn take the top line from A to D to G, and the
  // cursor stays on the first row.
  edit(text, {kPgDn, kPgDn, kCtrlW});
  EXPECT_EQ(s.text(5, 2, 1), "G");
  EXPECT_EQ(s.screen.cursor_row(), 5);
  edit(text, {kPgDn, kPgUp, kCtrlW});
  EXPECT_EQ(s.text(5, 2, 1), "A");
  s.modes.insert = true;
  // Lines A to C take 3 bytes each, so D begins at offset 9. PgDn brings D to the top, Down moves
  // to E, and Ctrl-Home goes back to D, where x is inserted.
  EXPECT_EQ(edit(text, {kPgDn, kDown, kCtrlHome, 'x', kCtrlW}).substr(9, 4), "xD\r\n")
      << "Ctrl-Home: the first line of the window";
}

TEST_F(MemoEditorTest, TheViewerChangesNothing) {
  s.modes.insert = true;
  EXPECT_EQ(edit("AB\r\nCD", {'x', kDel, kEnter, kDown, kBackspace, kCtrlW}, 10, false), "AB\r\nCD");
}

TEST_F(MemoEditorTest, TheUserFunctionIsCalledWithItsModes) {
  std::vector<int> modes;
  auto udf = [&](int mode) {
    modes.push_back(mode);
    if (mode == 3) s.modes.insert = false;
    // modes already holds the current call, so the first start-up call returns 1 and is repeated,
    // and the second returns 0.
    return mode == 3 && modes.size() < 2 ? 1 : 0;  // start-up calls end on 0
  };
  s.modes.insert = true;
  EXPECT_EQ(edit("AB", {'x', kCtrlY, kCtrlW}, 10, true, udf), "");
  // After the two start-up calls there is a 0 ahead of each of the three keys. Typing x makes no
  // call of its own; Ctrl-Y and Ctrl-W are reported as 2 because the text has changed.
  EXPECT_EQ(modes, (std::vector<int>{3, 3, 0, 0, 2, 0, 2}));

  // 32 drops the key; a key code does what that key does instead.
  auto esc_saves_once = [](int mode) { return mode == 1 ? kCtrlW : 0; };
  EXPECT_EQ(edit("AB", {kEsc}, 10, true, esc_saves_once), "AB");
  // Saving and abandoning would both give AB here, so it is the last key that shows Esc acted as
  // Ctrl-W.
  EXPECT_EQ(s.keyboard.last_key(), kCtrlW);
  auto keep_editing = [](int mode) { return mode == 1 || mode == 2 ? 32 : 0; };
  s.keyboard.bind(-9, [&](const HotKeyCall&) { s.keyboard.stuff({'!'}); });
  s.modes.insert = true;
  // Esc arrives as mode 1 and is dropped. The hot key then stuffs a character that changes the
  // text, so Ctrl-W arrives as mode 2 and is dropped as well. The edit() call below adds no keys,
  // which leaves the editor asking for more than the script has.
  s.terminal.type({kEsc, -9});
  s.terminal.type({kCtrlW});
  EXPECT_THROW(edit("AB", {}, 10, true, keep_editing), ScriptExhausted) << "neither Esc nor Ctrl-W ended it";
}

}  // namespace
}  // namespace kelv::rt
