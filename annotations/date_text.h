// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "calendar/calendar_date.h"
#include "support/short_text.h"

namespace krono {

// A date as "dd/mm/yyyyy": day right-aligned in 2, month in 2, year in 5 ("25/ 3/ 1821").
// A number wider than its field is written whole and shifts the rest; such a text never
// equals the text of a real date. The empty text stands for no date and equals none.
using DateText = ShortString;

// The DateText of a date as a person writes it: any non-digit separates day, month and
// year; only the first blank-separated word counts (everything before a TAB when there is
// one); missing parts come from `targetDate`; a year of one or two digits becomes the
// nearest year with those last digits to the target's year. The empty text when a part
// does not fit 32 bits. With target 12 May 2024: "25/12" gives "25/12/ 2024", "74" as a
// year gives 1974, "1.1.005" gives " 1/ 1/    5".
[[nodiscard]] DateText NormaliseDateText(const ShortString& text, const CalendarDate& targetDate);

// The day (positions 1-2), month (4-5) and year (up to 9 characters from 7 on) of a
// DateText, each kept in 16 bits.
[[nodiscard]] CalendarDate DateOfDateText(const DateText& text);

// The DateText of a date whose parts are all given, as NormaliseDateText makes it from the
// date written out in full: the year is never widened, not even one below 100.
[[nodiscard]] DateText DateTextOf(const CalendarDate& date);

// Makes the same text in `text`, in the room it has.
void AssignDateText(DateText& text, const CalendarDate& date);

// A distance of years, months and days as "years.months.days" from the magnitudes, in
// widths 6, 2 and 2: (173, 9, 6) gives "   173. 9. 6"; a sign is never shown, not even for
// the smallest values of the fields.
[[nodiscard]] ShortString FormatDifference(std::int32_t years, std::int16_t months, std::int16_t days);

// Appends what FormatDifference makes to `text`.
void AppendDifference(ShortString& text, std::int32_t years, std::int16_t months, std::int16_t days);

}  // namespace krono
