// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "calendar/calendar_date.h"

namespace krono {

// The Gregorian date of Orthodox Easter Sunday in `year`: 5 May 2024, 9 April of the year 0.
// The Julian-calendar date is moved by the true difference between the two calendars in
// that year, so every date given is a Sunday. From 33808 on the gap has grown so large that
// the date may fall in the next year; from 65535 that is 65536, which the date's 16-bit year
// keeps as 0 (26 July).
[[nodiscard]] CalendarDate OrthodoxEasterOf(std::uint16_t year);

// The same Sunday as a day number, never wrapped: that of the year 65535 lies in 65536, past
// the 16-bit years, so that days counted from it land where they truly fall.
[[nodiscard]] DayNumber OrthodoxEasterDayOf(std::uint16_t year);

}  // namespace krono
