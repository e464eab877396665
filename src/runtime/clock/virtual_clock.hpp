#pragma once
// A clock for tests: time stands still until something waits or the test advances it,
// so a three-second notice costs no real time.

#include "runtime/clock/clock.hpp"

namespace kelv::rt {

class VirtualClock : public Clock {
 public:
  // Starts at steady time 0 and the given time of day.
  explicit VirtualClock(TimeOfDay start = {1994, 6, 1, 12, 0, 0});

  // The virtual milliseconds that have passed.
  std::int64_t now_ms() override { return now_ms_; }
  // The start time of day moved on by the virtual time that has passed.
  TimeOfDay local_time() override;
  // Advances the virtual time; returns at once.
  void sleep_ms(std::int64_t ms) override { advance_ms(ms); }

  // Moves the time on by ms (nothing for ms <= 0).
  void advance_ms(std::int64_t ms);
  // Total milliseconds slept or advanced so far.
  std::int64_t elapsed_ms() const { return now_ms_; }

 private:
  TimeOfDay start_;
  std::int64_t now_ms_ = 0;
};

}  // namespace kelv::rt
