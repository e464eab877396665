/*
 * Formats clock times as fixed-width text for display.
 */
#include <cstdio>

#include "runtime/clock/clock.hpp"

namespace kelv::rt {

std::string time_text(const TimeOfDay& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
  return buf;
}

std::string date_text(const TimeOfDay& t) {
  char buf[16];
  // The remainder keeps two digits of each part: 1994 shows as 94, 2005 as 05.
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", t.month % 100, t.day % 100, t.year % 100);
  return buf;
}

}  // namespace kelv::rt
