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

}  // namespace krono
