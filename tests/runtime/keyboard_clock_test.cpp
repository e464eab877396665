/*
 * Checks that a sleep of 3500 ms begun two seconds before midnight on New Year's Eve carries into
 * day, month and year.
 */
#include <gtest/gtest.h>

#include "runtime/clock/virtual_clock.hpp"

namespace kelv::rt {
namespace {

TEST(Clock, VirtualTimeOfDayMovesWithTheWaits) {
  VirtualClock clock({1994, 12, 31, 23, 59, 58});
  clock.sleep_ms(3500);
  TimeOfDay t = clock.local_time();
  EXPECT_EQ(time_text(t), "00:00:01");
  EXPECT_EQ(t.year, 1995);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(date_text(t), "01/01/95");
}

}  // namespace
}  // namespace kelv::rt
