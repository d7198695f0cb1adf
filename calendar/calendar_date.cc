// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/calendar_date.h"

namespace krono {

std::uint16_t DaysInMonth(std::uint16_t month, std::uint16_t year) {
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
      return 31;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      return IsLeapYear(year) ? 29 : 28;
    default:
      return 0;
  }
}

bool IsLeapYear(std::uint16_t year) {
  // The rule the day numbers follow, where in a common year 29 February counts on to 1 March.
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

std::int32_t WidenedYear(std::int32_t lastDigits, std::int32_t span, std::uint16_t base) {
  const std::int32_t baseYear = base;                         // [0, 65535]
  std::int32_t year = span * (baseYear / span) + lastDigits;  // [0, 65634]
  if (year - baseYear >= span / 2) {
    year -= span;
  } else if (baseYear - year >= span / 2) {
    year += span;
  }
  return year;  // [-50, 65584] for last digits in [0, span)
}

}  // namespace krono
