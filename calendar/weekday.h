#pragma once

#include <cstdint>

#include "calendar/calendar_date.h"

namespace krono {

// Which way a weekday suffix looks: the nearest such weekday, the one on or before the
// date ("-"), or the one on or after it ("+").
enum class WeekdayDirection { Nearest, OnOrBefore, OnOrAfter };

// The weekday of a date, 0 = Sunday to 6 = Saturday; equal to (DayNumberOf + 1) mod 7 for
// every date of the years 0 to 65535. 1 January 1900 gives 1, 1 January 2000 gives 6.
[[nodiscard]] std::uint16_t WeekdayOf(std::uint16_t year, std::uint16_t month, std::uint16_t day);

// Moves the date to the requested weekday (1 = Sunday to 7 = Saturday; 0 leaves it as it
// is), then |times| - 1 further weeks the way the first move went (later when it was 0).
// A magnitude above 4680 counts as 4680, so the move always fits 16 bits.
void SnapToWeekday(std::uint16_t& year, std::uint16_t& month, std::uint16_t& day,
                   std::uint16_t request, WeekdayDirection direction, std::int32_t times);

}  // namespace krono
