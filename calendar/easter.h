#pragma once

#include <cstdint>

#include "support/value_conversions.h"

namespace krono {

// The Gregorian date of Orthodox Easter Sunday in `year` as "day/MM/year": the day without
// a leading zero, the month as two digits, the year in plain decimal ("5/05/2024",
// "9/04/0"). The Julian-calendar date is moved by the true difference between the two
// calendars in that year, so every date given is a Sunday. From 33808 on the gap has grown
// so large that the date may fall in the next year, which the text then names ("26/07/65536").
[[nodiscard]] ShortString EasterDateText(std::uint16_t year);

}  // namespace krono
