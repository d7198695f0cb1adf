// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace krono {

// A date of the proleptic Gregorian calendar with astronomical years (the year before 1 is
// 0). Month 1 is January. A day beyond its month's end is allowed and counts on into the
// next month wherever a day number is taken.
struct CalendarDate {
  std::uint16_t Year = 0;
  std::uint16_t Month = 0;
  std::uint16_t Day = 0;

  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// Days from 1 January 1900 (day 0, a Monday); earlier days are negative. Equal to the
// astronomical Julian Day Number minus 2415021.
using DayNumber = std::int32_t;

// The Gregorian rule: divisible by 4, except centuries not divisible by 400; 0 is a leap year.
[[nodiscard]] bool IsLeapYear(std::uint16_t year);

// The length of a month: 28 to 31, or 0 for a month outside 1-12.
[[nodiscard]] std::uint16_t DaysInMonth(std::uint16_t month, std::uint16_t year);

// A year written with one or two digits, as the text gives it, completed to the year
// nearest `base` that ends in those digits (`span` 10 for one digit, 100 for two): with base
// 2024, 8 gives 2028, 9 gives 2019, 74 gives 1974. At a distance of exactly half the span a
// year above the base moves down and one below it moves up; only one of the two
// corrections ever applies. The result lies in [-50, 65584]; where it is kept in 16 bits,
// its low 16 bits stay.
[[nodiscard]] std::int32_t WidenedYear(std::int32_t lastDigits, std::int32_t span, std::uint16_t base);

}  // namespace krono
