/*
 * Converts between calendar dates and day numbers in integer arithmetic alone, and writes dates as
 * eight characters.
 */
#include "runtime/value/date.hpp"

#include <cstdio>

namespace kelv::rt {

// Fliegel and Van Flandern's integer conversion between Gregorian dates and day numbers.
Date Date::from_calendar(CalendarDate d) {
  // Years are counted from March, so a leap day falls at the year's end: 1 January 2000 gives a =
  // 1, y = 6799, m = 10 and day number 2451545.
  const int a = (14 - d.month) / 12;
  const int y = d.year + 4800 - a;
  const int m = d.month + 12 * a - 3;
  return Date(d.day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045);
}

CalendarDate Date::calendar() const {
  if (blank()) return {};
  const int a = day_ + 32044;
  const int b = (4 * a + 3) / 146097;
  const int c = a - 146097 * b / 4;
  const int d = (4 * c + 3) / 1461;
  const int e = c - 1461 * d / 4;
  const int m = (5 * e + 2) / 153;
  return {.year = 100 * b + d - 4800 + m / 10,
          .month = m + 3 - 12 * (m / 10),
          .day = e - (153 * m + 2) / 5 + 1};
}

std::string stored_text(Date date) {
  if (date.blank()) return std::string(8, ' ');
  const CalendarDate c = date.calendar();
  char digits[9];
  std::snprintf(digits, sizeof digits, "%04d%02d%02d", c.year, c.month, c.day);
  return digits;
}

}  // namespace kelv::rt
