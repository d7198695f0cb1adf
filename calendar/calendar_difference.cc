// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/calendar_difference.h"

#include <cstdint>

#include "calendar/day_number.h"
#include "calendar/integer_wrap.h"

namespace krono {

CalendarDistance CalendarDifference(const CalendarDate& from, const CalendarDate& to) {
  const bool fromIsEarlier = DayNumberOf(from) < DayNumberOf(to);
  const CalendarDate& earlier = fromIsEarlier ? from : to;
  const CalendarDate& later = fromIsEarlier ? to : from;
  // Years in 32 bits: dates up to 65535 years apart show the true count.
  std::int32_t years = std::int32_t{later.Year} - earlier.Year;  // [-65535, 65535]
  std::int16_t months = AsSigned16(std::int32_t{later.Month} - earlier.Month);
  if (months < 0) {
    months = static_cast<std::int16_t>(months + 12);
    --years;
  }
  std::int16_t days = AsSigned16(std::int32_t{later.Day} - earlier.Day);
  if (days < 0) {
    // Borrow a month: the earlier date's month, in its own year.
    if (months > 0) {
      --months;
    } else {
      months = 11;
      --years;
    }
    days = AsSigned16(days + DaysInMonth(earlier.Month, earlier.Year));
  }
  return CalendarDistance{years, months, days};
}

}  // namespace krono
