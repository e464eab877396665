/*
 * Checks how waits, stuffed keys, typed keys and hot keys meet in the keyboard service. The
 * terminal plays a script of keys with delays and the clock is virtual, so waits of seconds take
 * no real time.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/keyboard/key_codes.hpp"
#include "support/headless_services.hpp"

namespace kelv::rt {
namespace {

TEST(Keyboard, TimedWaitsCostOnlyVirtualTime) {
  test::HeadlessServices s;
  EXPECT_EQ(s.keyboard.inkey(3), 0);
  EXPECT_EQ(s.clock.elapsed_ms(), 3000);

  // The x comes 1200 ms after the first wait, so the clock stands at 3000 + 1200 = 4200.
  s.terminal.type({'x'}, 1200);
  EXPECT_EQ(s.keyboard.inkey(3), 'x');
  EXPECT_EQ(s.clock.elapsed_ms(), 4200);
  EXPECT_EQ(s.keyboard.last_key(), 'x');

  // The wait of 2 seconds runs out first; the next one spends the remaining 3000 ms.
  s.terminal.type({'y'}, 5000);
  EXPECT_EQ(s.keyboard.inkey(2), 0) << "the key comes too late";
  EXPECT_EQ(s.keyboard.inkey(0), 'y') << "0 waits until a key comes";
  EXPECT_EQ(s.clock.elapsed_ms(), 4200 + 5000);
  EXPECT_EQ(s.keyboard.inkey(), 0);
}

TEST(Keyboard, StuffedKeysComeFirstAndReplaceTheBuffer) {
  test::HeadlessServices s;
  // type_ahead puts x in the buffer now, while type keeps t for a later wait. Stuffing therefore
  // drops x but cannot touch t.
  s.terminal.type_ahead({'x'});
  s.terminal.type({'t'});
  s.keyboard.stuff("ab");
  s.keyboard.stuff(std::vector<int>{key::kEnter});
  EXPECT_EQ(s.keyboard.inkey(0), key::kEnter);
  EXPECT_EQ(s.keyboard.inkey(0), 't') << "KEYBOARD also dropped the key typed ahead";
}

TEST(Keyboard, TypeAheadKeepsOneKey) {
  test::HeadlessServices s;
  s.keyboard.set_typeahead(1);
  s.keyboard.stuff(std::vector<int>{'s'});
  // With room for one key, a is kept and b and c are lost; d arrives later, when a wait asks for
  // it.
  s.terminal.type_ahead({'a', 'b', 'c'});
  s.terminal.type({'d'});
  EXPECT_EQ(s.keyboard.inkey(0), 's');
  EXPECT_EQ(s.keyboard.inkey(0), 'a') << "a stuffed key takes no room from typed ones";
  EXPECT_EQ(s.keyboard.inkey(0), 'd');

  s.terminal.type({'w'});
  // The limit of 1 is still set, but these three arrive together with the w that the wait takes,
  // so none is dropped.
  s.terminal.type_ahead({'o', 'r', 'd'});
  std::string word;
  for (int i = 0; i < 4; ++i) word += char(s.keyboard.inkey(0));
  EXPECT_EQ(word, "word") << "keys sent in one burst with the key a wait took are all kept";
}

TEST(Keyboard, HotKeysRunInsideWaitsWithTheWaitingProcedure) {
  test::HeadlessServices s;
  std::vector<HotKeyCall> calls;
  s.keyboard.bind(key::kF1, [&](const HotKeyCall& c) { calls.push_back(c); });
  s.terminal.type({key::kF1, 'z'});
  bool stored = false;
  // Names the waiting procedure and variable for the handler. The function lets the waiting
  // service store its value when a hot key comes.
  Wait wait{"POPONE", "FIELD", [&] { stored = true; }};
  EXPECT_EQ(s.keyboard.wait_key(wait), 0) << "the waiting service redraws after a hot key";
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].procedure, "POPONE");
  EXPECT_EQ(calls[0].variable, "FIELD");
  EXPECT_TRUE(stored);
  EXPECT_EQ(s.keyboard.last_key(), key::kF1);
  EXPECT_EQ(s.keyboard.wait_key(wait), 'z');

  s.terminal.type({key::kF1});
  EXPECT_EQ(s.keyboard.inkey(0), key::kF1) << "INKEY returns bound keys without running them";
  EXPECT_EQ(calls.size(), 1u);

  s.keyboard.unbind(key::kF1);
  s.terminal.type({key::kF1});
  EXPECT_EQ(s.keyboard.wait_key(wait), key::kF1);
}

TEST(Keyboard, ScreenShowsItselfBeforeEveryWait) {
  test::HeadlessServices s;
  s.screen.say(0, 0, "ready");
  // The key is needed only to end the wait below; it is the wait that sends the painted text to
  // the terminal.
  s.terminal.type({'k'});
  s.keyboard.inkey(0);
  EXPECT_EQ(s.terminal.text(), "ready");
}

TEST(Keyboard, WaitingForeverOnAnEmptyScriptIsATestFault) {
  test::HeadlessServices s;
  // No key could ever come, so the script throws instead of leaving the test hanging.
  EXPECT_THROW(s.keyboard.inkey(0), ScriptExhausted);
}

}  // namespace
}  // namespace kelv::rt
