#include "calendar/calendar_difference.h"

#include <cstdint>

#include "calendar/calendar_date.h"
#include "calendar/day_number.h"
#include "support/integer_wrap.h"
#include "support/value_conversions.h"

namespace krono {

void CalendarDifference(std::uint16_t year1, std::uint16_t month1, std::uint16_t day1,
                        std::uint16_t year2, std::uint16_t month2, std::uint16_t day2,
                        std::int32_t& years, std::int16_t& months, std::int16_t& days) {
  const CalendarDate first{year1, month1, day1};
  const CalendarDate second{year2, month2, day2};
  const bool firstIsEarlier = DayNumberOf(first) < DayNumberOf(second);
  const CalendarDate& earlier = firstIsEarlier ? first : second;
  const CalendarDate& later = firstIsEarlier ? second : first;

  // Years in 32 bits: dates up to 65535 years apart show the true count.
  years = std::int32_t{later.Year} - earlier.Year;  // [-65535, 65535]
  months = AsSigned16(std::int32_t{later.Month} - earlier.Month);
  if (months < 0) {
    months = static_cast<std::int16_t>(months + 12);
    --years;
  }
  days = AsSigned16(std::int32_t{later.Day} - earlier.Day);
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
}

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

ShortString FormatDifference(std::int32_t years, std::int16_t months, std::int16_t days) {
  ShortString text;
  text.reserve(12);
  AppendDifference(text, years, months, days);
  return text;
}

void AppendDifference(ShortString& text, std::int32_t years, std::int16_t months, std::int16_t days) {
  // Magnitudes, never with a sign; widened first, since that of INT32_MIN has no int32 form.
  AppendNumber(text, years < 0 ? -std::int64_t{years} : std::int64_t{years}, 6);
  text.push_back(U'.');
  AppendNumber(text, months < 0 ? -std::int64_t{months} : std::int64_t{months}, 2);
  text.push_back(U'.');
  AppendNumber(text, days < 0 ? -std::int64_t{days} : std::int64_t{days}, 2);
}

}  // namespace krono
