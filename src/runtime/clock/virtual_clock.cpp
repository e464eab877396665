/*
 * Keeps a single millisecond count and derives the time of day from it and the fixed start, so
 * both readings move together.
 */
#include "runtime/clock/virtual_clock.hpp"

#include <chrono>

namespace kelv::rt {

VirtualClock::VirtualClock(TimeOfDay start) : start_(start) {}

void VirtualClock::advance_ms(std::int64_t ms) {
  if (ms > 0) now_ms_ += ms;
}

TimeOfDay VirtualClock::local_time() {
  using namespace std::chrono;
  sys_days day = year_month_day{year{start_.year}, month{unsigned(start_.month)},
                                std::chrono::day{unsigned(start_.day)}};
  // Carries run through to the date: 31 December 23:59:58 plus 3,500 ms drops the half second and
  // gives 1 January 00:00:01.
  auto t = sys_seconds{day} + hours{start_.hour} + minutes{start_.minute} +
           seconds{start_.second} + duration_cast<seconds>(milliseconds{now_ms_});
  auto d = floor<days>(t);
  year_month_day ymd{d};
  hh_mm_ss hms{t - d};
  return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())),
          int(hms.hours().count()), int(hms.minutes().count()), int(hms.seconds().count())};
}

}  // namespace kelv::rt
