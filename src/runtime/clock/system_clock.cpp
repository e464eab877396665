/*
 * Maps the clock interface onto the standard library and localtime_r.
 */
#include "runtime/clock/system_clock.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace kelv::rt {

std::int64_t SystemClock::now_ms() {
  using namespace std::chrono;
  // The steady clock ignores changes to the system's date and time, so timed waits keep their
  // length.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

TimeOfDay SystemClock::local_time() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // tm counts years from 1900 and months from 0: 94 and 5 become 1994 and 6.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void SystemClock::sleep_ms(std::int64_t ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace kelv::rt
