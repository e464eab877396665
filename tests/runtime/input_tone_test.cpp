/*
 * Checks that the sound service records each tone, rings the bell for just one of them, and spends
 * their time on the virtual clock.
 */
#include <gtest/gtest.h>

#include "support/headless_services.hpp"

namespace kelv::rt {
namespace {

TEST(Sound, LowToneRingsTheBellAndTakesItsTime) {
  test::HeadlessServices s;
  s.sound.tone(200, 3);
  s.sound.tone(2000, 0.3);
  EXPECT_EQ(s.sound.tones(), (std::vector<Tone>{{200, 3}, {2000, 0.3}}));
  EXPECT_EQ(s.terminal.bells(), 1);
  EXPECT_EQ(s.clock.elapsed_ms(), 165 + 16);
}

}  // namespace
}  // namespace kelv::rt
