// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/easter.h"

#include <cstdint>

#include "calendar/day_number.h"

namespace krono {

DayNumber OrthodoxEasterDayOf(std::uint16_t year) {
  // The Julian-calendar rule: the full moon falls fullMoon days after 21 March of the Julian
  // calendar, and Easter is the Sunday after it, toSunday days later still.
  const std::int32_t inMoonCycle = year % 19;
  const std::int32_t inLeapCycle = year % 4;
  const std::int32_t inWeekCycle = year % 7;
  const std::int32_t fullMoon = (19 * inMoonCycle + 15) % 30;  // [0, 29]
  const std::int32_t toSunday =
      (2 * inLeapCycle + 4 * inWeekCycle + 6 * fullMoon + 6) % 7 + 1;  // [1, 7]

  // From 1 March to the end of the next February the Gregorian calendar names each day this
  // many days later than the Julian one: 13 from 1900 to 2099, 12 in the 1800s, 14 in the
  // 2100s, -2 in the year 0.
  const std::int32_t calendarGap = year / 100 - year / 400 - 2;  // [-2, 490]
  // In the far future the gap outgrows the rest of the year, and the date falls in the next.
  return DayNumberOf(CalendarDate{year, 3, 21}) + calendarGap + fullMoon + toSunday;
}

CalendarDate OrthodoxEasterOf(std::uint16_t year) { return DateOfDayNumber(OrthodoxEasterDayOf(year)); }

}  // namespace krono
