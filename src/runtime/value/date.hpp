#pragma once
// A calendar day of the proleptic Gregorian calendar, kept as its Julian day number, the
// form in which memory files (and date arithmetic of the era) carry dates. Day number 0
// is the blank date.

#include <compare>
#include <cstdint>
#include <string>

namespace kelv::rt {

struct CalendarDate {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
};

class Date {
 public:
  // The blank date.
  constexpr Date() = default;
  // The day with Julian day number n (2451545 is 1 January 2000); 0 is the blank date.
  static constexpr Date from_day_number(std::int32_t n) { return Date(n); }
  // The day of a valid calendar date (year 1..9999); the caller checks validity.
  static Date from_calendar(CalendarDate d);

  constexpr std::int32_t day_number() const { return day_; }
  constexpr bool blank() const { return day_ == 0; }
  // The calendar date of a non-blank day; {0, 0, 0} for the blank date.
  CalendarDate calendar() const;

  friend constexpr bool operator==(Date a, Date b) = default;
  friend constexpr auto operator<=>(Date a, Date b) = default;

  // Day numbers of 1 January 1 and 31 December 9999: the range dates are stored in.
  static constexpr std::int32_t kFirstDay = 1721426;
  static constexpr std::int32_t kLastDay = 5373484;

 private:
  constexpr explicit Date(std::int32_t n) : day_(n) {}
  std::int32_t day_ = 0;
};

// The date as a D field stores it: YYYYMMDD, eight blanks for the blank date.
std::string stored_text(Date date);

}  // namespace kelv::rt
