/*
 * Feeds terminal bytes to the key decoder one at a time and checks the key codes that come out. An
 * Esc byte may be a key or the start of a sequence, so the decoder holds it back until more bytes
 * or a flush decide.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/keyboard/key_codes.hpp"
#include "runtime/keyboard/key_decoder.hpp"

namespace kelv::rt {
namespace {

std::vector<int> decode(const std::string& bytes, bool flush = true) {
  KeyDecoder d;
  for (unsigned char b : bytes) d.feed(b);
  // Stands for the delay running out: whatever is still held back must now become a key or be
  // dropped.
  if (flush) d.flush();
  std::vector<int> keys;
  while (d.has_key()) keys.push_back(d.next_key());
  return keys;
}

TEST(KeyboardDecoder, TerminalSequencesBecomeKeyCodes) {
  struct Case {
    const char* bytes;
    int key;
  } cases[] = {
      {"\x1bOP", 28},      {"\x1b[11~", 28},   {"\x1b[[A", 28},  // F1: xterm, rxvt, Linux console
      {"\x1bOQ", -1},      {"\x1b[12~", -1},   {"\x1b[[B", -1},  {"\x1b[21~", -9},
      {"\x1b[17~", -5},    {"\x1b[A", 5},      {"\x1bOB", 24},   {"\x1b[D", 19},
      {"\x1b[C", 4},       {"\x1b[H", 1},      {"\x1b[1~", 1},   {"\x1b[F", 6},
      {"\x1b[4~", 6},      {"\x1b[5~", 18},    {"\x1b[6~", 3},   {"\x1b[2~", 22},
      {"\x1b[3~", 7},      {"\x7f", 8},        {"\x08", 8},      {"\r", 13},
      {"\t", 9},           {"\x17", 23},       {"\x1bp", 281},   {"\x1bP", 281},
      {"\x1b" "c", 302},   {"\x1b[1;5D", 26},  {"\x1b[1;5C", 2}, {"\x1b[1;2P", -10},
      {"\x1b[Z", 271},     {"a", 'a'},         {"\xc3\xa9", 0x82},
  };
  // Comparing whole vectors also catches stray keys from a sequence that was only partly
  // understood.
  for (const auto& c : cases) EXPECT_EQ(decode(c.bytes), std::vector<int>{c.key}) << c.bytes + 1;
}

TEST(KeyboardDecoder, LoneEscWaitsForTheDelay) {
  KeyDecoder d;
  d.feed(0x1b);
  EXPECT_FALSE(d.has_key());
  EXPECT_TRUE(d.pending());
  d.flush();
  ASSERT_TRUE(d.has_key());
  EXPECT_EQ(d.next_key(), key::kEsc);
  EXPECT_EQ(decode("\x1b\x1b[B"), (std::vector<int>{key::kEsc, key::kDown}));
  // The literal is split because a hex escape would otherwise take the 1 as another digit.
  EXPECT_EQ(decode("\x1b" "1x"), (std::vector<int>{key::alt_digit('1'), 'x'}));
  // Each report ends in a z typed after it, which must be the only key left.
  for (const char* report : {"\x1b[99~z", "\x1b[?1;2cz", "\x1b[<0;5;9Mz", "\x1b[>1;95;0cz", "\x1b[Iz"})
    EXPECT_EQ(decode(report), std::vector<int>{'z'}) << "unknown sequences are dropped whole: " << report + 1;
  EXPECT_EQ(decode("\x1b[" + std::string(40, '1') + "~x", false), std::vector<int>{'x'})
      << "an endless sequence is dropped without a flush";
}

TEST(KeyboardDecoder, AnyByteStreamGivesOnlyKeyCodes) {
  // A fixed seed makes the same stream on every run, so a failure can be repeated.
  std::uint32_t seed = 12345;
  KeyDecoder d;
  for (int i = 0; i < 200000; ++i) {
    seed = seed * 1103515245 + 12345;
    auto byte = std::uint8_t(seed >> 16);
    // Esc and [ are mixed in often, since random bytes alone would seldom start a sequence.
    d.feed(i % 7 == 0 ? 0x1b : i % 11 == 0 ? '[' : byte);
    if (i % 97 == 0) d.flush();
    while (d.has_key()) {
      int k = d.next_key();
      ASSERT_TRUE(k >= -41 && k <= 385) << k;
    }
  }
}

}  // namespace
}  // namespace kelv::rt
