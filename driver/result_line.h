// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "calendar/calendar_date.h"
#include "support/short_text.h"

namespace krono {

// Greek weekday names, 0 = Sunday; and month names in the genitive, index 1 = January.
extern const std::array<std::u32string_view, 7> kDayNames;
extern const std::array<std::u32string_view, 13> kMonthNames;

// One line for a target date: weekday and date filled to 33 characters, the time text,
// day of the year and days left, week number, days from the reference (8 columns) and the
// calendar difference. At 18:17 for 25 March 1821 against 31 December 1994:
// "Κυριακή, 25 Μαρτίου, 1821         6:17 μ.μ.   84-281 [12]   -63468   173. 9. 6".
[[nodiscard]] ShortString ComposeResultLine(const CalendarDate& target, const CalendarDate& reference,
                                            const ShortString& timeText);

// The time of day in 10 characters, 12-hour form: " 9:07 π.μ.", "12:00 μ.μ.".
[[nodiscard]] ShortString TimeOfDayText(std::uint16_t hour, std::uint16_t minute);

}  // namespace krono
