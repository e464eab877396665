/*
 * Checks what a field accepts, then whole reads over one or more fields. A get ties a variable to
 * a screen position and shows it; read then takes the queued keys, edits the fields in turn and
 * stores the results in the variables. The switches in s.modes (confirm, escape, insert) change
 * how a read goes on or ends, and they keep their value from one read to the next within a test.
 */
#include <gtest/gtest.h>

#include "runtime/input/picture.hpp"
#include "runtime/keyboard/key_codes.hpp"
#include "support/headless_services.hpp"

namespace kelv::rt {
namespace {

using namespace key;

TEST(InputPicture, TemplatesAcceptAndConvert) {
  struct Case {
    const char* picture;
    char typed;
    // The character as it goes into the field, perhaps changed to upper case; nullopt means the
    // key is refused.
    std::optional<char> stored;
  } cases[] = {
      {"X", 'q', 'q'},   {"!", 'y', 'Y'},    {"9", '7', '7'},        {"9", '-', std::nullopt},
      {"#", '.', '.'},   {"#", ' ', ' '},    {"#", 'a', std::nullopt}, {"@!", 'b', 'B'},
      {"A", '1', std::nullopt}, {"Y", 'n', 'N'}, {"@K##", '5', '5'},  {"@K##", 'x', std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Picture(c.picture).accept(0, c.typed), c.stored) << c.picture;

  Picture ks("@KS20");
  EXPECT_TRUE(ks.clear_on_first_key());
  EXPECT_EQ(ks.scroll_width(), 20);
  // Without template characters the width is that of the value, 60, although only 20 columns show.
  // In the next picture the ten # signs decide, even for a value of length 3.
  EXPECT_EQ(ks.width(60), 60);
  Picture frequency("@K##########");
  EXPECT_TRUE(frequency.clear_on_first_key());
  EXPECT_EQ(frequency.width(3), 10);
}

// The gets refer to a and b, so both must outlive the read. A read uses up its gets, which is why
// tests call add_fields again before the next one.
struct Form : ::testing::Test {
  test::HeadlessServices s;
  std::string a = "abc  ", b = "12";
  void add_fields(const char* picture_b = "99") {
    s.reader.get(3, 10, a, "", "A");
    s.reader.get(4, 10, b, picture_b, "B");
  }
};

TEST_F(Form, TypesOverTheFieldsAndEndsWithEnterOnTheLast) {
  add_fields();
  s.terminal.type({'X', kEnter, '3', '4', kEnter});
  EXPECT_EQ(s.reader.read("TEST"), kEnter);
  EXPECT_EQ(a, "Xbc  ");
  EXPECT_EQ(b, "34");
  EXPECT_EQ(s.keyboard.last_key(), kEnter);
  EXPECT_EQ(s.text(3, 10, 5), "Xbc  ");
  EXPECT_EQ(s.attr(3, 10), s.screen.color_spec().enhanced()) << "fields stand in the enhanced colour";
  EXPECT_FALSE(s.reader.has_gets());
}

TEST_F(Form, ConfirmKeepsTheCursorInAFullField) {
  add_fields();
  // Down enters b, where 5 and 6 fill both places and 7 is refused. Up returns to a, Q replaces
  // its first letter, and PgDn ends the read from there.
  s.terminal.type({kDown, '5', '6', '7', kUp, 'Q', kPgDn});
  EXPECT_EQ(s.reader.read("TEST"), kPgDn);
  EXPECT_EQ(b, "56") << "the third digit was refused, not carried to another field";
  EXPECT_EQ(a, "Qbc  ") << "Up went back to the first field";

  add_fields();
  s.terminal.type({kDown, '7', '8', kBackspace, '9', kEnter});
  s.reader.read("TEST");
  EXPECT_EQ(b, "79") << "Backspace in a full field takes back the last digit";
}

TEST_F(Form, WithoutConfirmTypingPastTheEndMovesOn) {
  s.modes.confirm = false;
  add_fields();
  // The 9 fills b and ends the read, so the 1 and the Enter after it are not used.
  s.terminal.type({kDown, '8', '9', '1'});
  s.terminal.type({kEnter});
  s.reader.read("TEST");
  EXPECT_EQ(b, "89");
  EXPECT_EQ(s.keyboard.last_key(), '9') << "filling the last field ended the read";
}

TEST_F(Form, EditingKeysAndTheSharedInsertMode) {
  add_fields();
  // From "abc  ", Right and Z in insert mode give "aZbc ". Home and Del leave "Zbc  ", End goes
  // behind c, and q makes "Zbcq ".
  s.terminal.type({kRight, kIns, 'Z', kHome, kDel, kEnd, 'q', kCtrlW});
  s.reader.read("TEST");
  EXPECT_EQ(a, "Zbcq ") << "insert put Z before b; Del removed a; End went past c";
  EXPECT_TRUE(s.modes.insert) << "the insert mode outlives the read";

  // The first read left insert mode on; the next reads count on overtyping, as X and Y below must
  // replace letters.
  s.modes.insert = false;
  a = "abc  ";
  s.terminal.type({kEnd, kBackspace, kBackspace, kCtrlW});
  add_fields();
  s.reader.read("TEST");
  EXPECT_EQ(a, "a    ");

  a = "one two";
  // Ctrl-Right goes to the t of "two", which X replaces. The first Ctrl-Left returns to that X,
  // the second to the o of "one", which Y replaces.
  s.terminal.type({kCtrlRight, 'X', kCtrlLeft, kCtrlLeft, 'Y', kCtrlW});
  add_fields();
  s.reader.read("TEST");
  EXPECT_EQ(a, "Yne Xwo") << "Ctrl-Right and Ctrl-Left go to the start of a word";
}

TEST_F(Form, EscEndsOnlyWhileTheEscapeSwitchIsOn) {
  add_fields();
  // Enter leaves a and so settles the Q. The 9 is still being edited in b when Esc comes, so only
  // that is undone.
  s.terminal.type({'Q', kEnter, '9', kEsc});
  EXPECT_EQ(s.reader.read("TEST"), kEsc);
  EXPECT_EQ(a, "Qbc  ") << "fields already left keep their new value";
  EXPECT_EQ(b, "12") << "the field Esc was pressed in gets its value back";

  s.modes.escape = false;
  add_fields();
  s.terminal.type({kEsc, 'R', kEnter, kEnter});
  EXPECT_EQ(s.reader.read("TEST"), kEnter);
  EXPECT_EQ(a, "Rbc  ");
}

TEST_F(Form, ClearOnFirstKeyUnlessACursorKeyCameFirst) {
  std::string freq = "154.190   ";
  s.reader.get(0, 0, freq, "@K##########");
  // The 4 empties all ten places before it is stored, so nothing of "154.190" is left behind the
  // 46.
  s.terminal.type({'4', '6', kEnter});
  s.reader.read("TEST");
  EXPECT_EQ(freq, "46        ");

  freq = "154.190   ";
  s.reader.get(0, 0, freq, "@K##########");
  // Right uses up the chance to clear: the 6 then overwrites only the 5, giving 164.190.
  s.terminal.type({kRight, '6', kEnter});
  s.reader.read("TEST");
  EXPECT_EQ(freq, "164.190   ");

  std::string path = "C:\\RADIO\\";
  s.modes.escape = false;
  s.reader.get(0, 0, path, "@KS20");
  // Neither Esc with the switch off nor the unbound -4 counts as a first key, so D still clears
  // the old path. The value keeps its length of 9.
  s.terminal.type({kEsc, -4, 'D', ':', kEnter});
  s.reader.read("PICKDIR");
  EXPECT_EQ(path, "D:" + std::string(7, ' ')) << "an ignored Esc or F5 is no first key";
}

TEST_F(Form, ScrollingFieldShowsAWindowOfTheValue) {
  // The value has 60 places but the window only 20. The 23 characters typed below must scroll it,
  // and all of them must still reach the variable.
  std::string path = "C:\\" + std::string(57, ' ');
  s.reader.get(10, 37, path, "@KS20");
  s.terminal.type("D:\\RADIO\\LISTENERS\\DATA");
  s.terminal.type({kEnter});
  s.reader.read("PICKDIR");
  EXPECT_EQ(path.substr(0, 24), "D:\\RADIO\\LISTENERS\\DATA ");
  EXPECT_EQ(path.size(), 60u);
  EXPECT_EQ(s.text(10, 37, 20), "D:\\RADIO\\LISTENERS\\D") << "shown from the start after the read";
  EXPECT_EQ(s.text(10, 57, 3), "   ") << "nothing written past the 20 columns";
}

TEST_F(Form, NumericFieldsClearOnTheFirstKeyAndStoreTheNumber) {
  double positions[2] = {5, 12};
  s.reader.get(7, 58, positions[0], "99");
  s.reader.get(8, 58, positions[1], "99");
  EXPECT_EQ(s.text(7, 58, 2), " 5");
  // The 3 clears the first field and is stored as 3, shown right-aligned. In the second field
  // Right steps over the 1 of "12", so the 4 replaces the 2 and gives 14.
  s.terminal.type({'3', kEnter, kRight, '4', kEnter});
  s.reader.read("REMAKE");
  EXPECT_EQ(positions[0], 3);
  EXPECT_EQ(positions[1], 14) << "after a cursor key the digits are overwritten in place";
  EXPECT_EQ(s.text(7, 58, 2), " 3");

  double column = 4;
  s.reader.get(9, 58, column, "99");
  s.terminal.type({'.', 'x', '7', kEnter});
  s.reader.read("REMAKE");
  EXPECT_EQ(column, 7) << "a 9 position takes no point or letter";

  double price = 2.5;
  s.reader.get(0, 0, price, "999.99");
  EXPECT_EQ(s.text(0, 0, 6), "  2.50");
  // The 1 clears "  2.50"; after 123 the cursor jumps the point, and 45 fills the decimals.
  s.terminal.type({'1', '2', '3', '4', '5', kEnter});
  s.reader.read("TEST");
  EXPECT_EQ(price, 123.45) << "the point is skipped like any literal";
}

TEST_F(Form, HotKeySeesTheValueBeingTypedAndMayChangeIt) {
  add_fields();
  std::string seen;
  // The read must store the half-typed field before it calls this handler, or seen would hold the
  // old "abc  ". The Esc stuffed here reaches the same read once the handler returns. It restores
  // only a, the field being edited, so the 77 put in b stays, and the read has to paint b again to
  // show it.
  s.keyboard.bind(-9, [&](const HotKeyCall& call) {
    seen = a + "|" + call.procedure + "|" + call.variable;
    b = "77";
    s.keyboard.stuff(std::vector<int>{kEsc});
  });
  s.terminal.type({'W', 'X', -9});
  EXPECT_EQ(s.reader.read("KELVSCRN"), kEsc);
  EXPECT_EQ(seen, "WXc  |KELVSCRN|A");
  EXPECT_EQ(a, "abc  ") << "Esc undoes the field it ends in";
  EXPECT_EQ(b, "77");
  EXPECT_EQ(s.text(4, 10, 2), "77") << "what the procedure stored is shown";
}

}  // namespace
}  // namespace kelv::rt
