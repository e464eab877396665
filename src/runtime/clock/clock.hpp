#pragma once
// The one clock of the run time: time of day for the status texts and every timed wait
// (key time-outs, notices, tones). Tests use VirtualClock, where waiting is free.

#include <cstdint>
#include <string>

namespace kelv::rt {

struct TimeOfDay {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds on a steady count from an arbitrary start; never goes backwards.
  virtual std::int64_t now_ms() = 0;
  // The local date and time of day.
  virtual TimeOfDay local_time() = 0;
  // Waits ms milliseconds (nothing for ms <= 0).
  virtual void sleep_ms(std::int64_t ms) = 0;
};

// "hh:mm:ss" of t, as the TIME() function gives it.
std::string time_text(const TimeOfDay& t);
// "mm/dd/yy" of t, as DATE() shows in the American date format.
std::string date_text(const TimeOfDay& t);

}  // namespace kelv::rt
