// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "calendar/calendar_date.h"

namespace krono {

// A distance between two dates in whole years, months and days. For two real dates the
// years lie in [0, 65535], the true count however far apart, the months in [0, 11] and the
// days in [0, 30]; a day beyond its month's end, used as written, can push a field outside.
struct CalendarDistance {
  std::int32_t Years = 0;
  std::int16_t Months = 0;
  std::int16_t Days = 0;
  friend bool operator==(const CalendarDistance&, const CalendarDistance&) = default;
};

// The distance from the earlier of two dates to the later (for equal day numbers `to`
// counts as the earlier). Fields are used as written: 31 February 2001 and 3 March 2001 are
// 0, 0, 0 apart. A day borrowed counts the days of the earlier date's month in its own year.
[[nodiscard]] CalendarDistance CalendarDifference(const CalendarDate& from, const CalendarDate& to);

}  // namespace krono
