#pragma once

#include <cstdint>

#include "calendar/calendar_date.h"
#include "support/value_conversions.h"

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

// The date as day "/" month "/" year in plain decimal, the year written with at least
// `minimumYearDigits` digits ("5/5/2024"; the year 5 with 3 digits gives "005", which
// NormaliseDateText keeps as the year 5 instead of widening it).
[[nodiscard]] ShortString PlainDateText(const CalendarDate& date, std::int16_t minimumYearDigits);

// One or two of a year's last digits (`span` 10 or 100) moved to the year nearest `base`
// that ends in them. At a distance of exactly half the span a year above the base moves
// down and one below it moves up; only one of the two corrections ever applies.
[[nodiscard]] std::int32_t WidenedYear(std::int32_t lastDigits, std::int32_t span, std::uint16_t base);

// The day (positions 1-2), month (4-5) and year (up to 9 characters from 7 on) of a
// DateText, each kept in 16 bits.
[[nodiscard]] CalendarDate DateOfDateText(const DateText& text);

}  // namespace krono
