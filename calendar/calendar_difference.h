#pragma once

#include <cstdint>

#include "support/value_conversions.h"

namespace krono {

// The distance from the earlier of two dates to the later in whole years, months and days
// (for equal day numbers the second date counts as the earlier). Fields are used as
// written: 31 February 2001 and 3 March 2001 are 0, 0, 0 apart. Years are the true count
// even for dates 32768 or more years apart.
void CalendarDifference(std::uint16_t year1, std::uint16_t month1, std::uint16_t day1,
                        std::uint16_t year2, std::uint16_t month2, std::uint16_t day2,
                        std::int32_t& years, std::int16_t& months, std::int16_t& days);

// The length of a month: 28 to 31, or 0 for a month outside 1-12.
[[nodiscard]] std::uint16_t DaysInMonth(std::uint16_t month, std::uint16_t year);

// The Gregorian rule: divisible by 4, except centuries not divisible by 400; 0 is a leap year.
[[nodiscard]] bool IsLeapYear(std::uint16_t year);

// "years.months.days" from the magnitudes, in widths 6, 2 and 2: (173, 9, 6) gives
// "   173. 9. 6"; a sign is never shown, not even for the smallest values of the fields.
[[nodiscard]] ShortString FormatDifference(std::int32_t years, std::int16_t months,
                                           std::int16_t days);

// Appends what FormatDifference makes to `text`.
void AppendDifference(ShortString& text, std::int32_t years, std::int16_t months, std::int16_t days);

}  // namespace krono
