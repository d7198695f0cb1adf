// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/calendar_difference.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "calendar/calendar_date.h"
#include "calendar/day_number.h"

namespace krono {
namespace {

// Holds CalendarDifference to distances worked out as years, months and days. Each row of the
// table lists its earlier date first, and the first test calls the function with the two dates
// both ways round, since the result must not depend on argument order. The second test takes pairs
// that share one day number, where the function cannot tell which date is earlier.
struct DifferenceCase {
  CalendarDate earlier;
  CalendarDate later;
  std::int32_t years;
  std::int16_t months;
  std::int16_t days;
};
// The last rows lie 32768 or more years apart, more than 16 bits can count.
constexpr DifferenceCase kDifferences[] = {
    {{1821, 3, 25}, {1994, 12, 31}, 173, 9, 6},  {{2000, 3, 31}, {2000, 4, 30}, 0, 0, 30},
    {{2000, 1, 31}, {2000, 2, 29}, 0, 0, 29},    {{2000, 1, 31}, {2000, 3, 1}, 0, 1, 1},
    {{2024, 2, 29}, {2025, 2, 28}, 0, 11, 28},   {{2024, 2, 29}, {2025, 3, 1}, 1, 0, 1},
    {{2023, 12, 31}, {2024, 1, 1}, 0, 0, 1},     {{0, 1, 1}, {0, 3, 1}, 0, 2, 0},
    {{0, 2, 29}, {1, 2, 28}, 0, 11, 28},         {{0, 12, 31}, {1, 1, 1}, 0, 0, 1},
    {{0, 1, 1}, {32768, 1, 1}, 32768, 0, 0},     {{0, 1, 1}, {40000, 1, 1}, 40000, 0, 0},
    {{1, 6, 15}, {65535, 6, 14}, 65533, 11, 29}, {{0, 1, 1}, {65535, 12, 31}, 65535, 11, 30}};

TEST(CalendarDifference, CountsFromTheEarlierDateInEitherOrder) {
  for (const DifferenceCase& c : kDifferences) {
    SCOPED_TRACE(testing::Message()
                 << c.earlier.Year << "-" << c.earlier.Month << "-" << c.earlier.Day << " to "
                 << c.later.Year << "-" << c.later.Month << "-" << c.later.Day);
    const CalendarDistance expected{c.years, c.months, c.days};
    // A row that borrows: from 15 June 1 to 14 June 65535 the fields differ by 65534, 0 and -1.
    // The missing day turns that into 65533 years and 11 months, and June's 30 days make the days
    // 29.
    EXPECT_EQ(CalendarDifference(c.earlier, c.later), expected);
    EXPECT_EQ(CalendarDifference(c.later, c.earlier), expected);
  }
}

TEST(CalendarDifference, GivesNothingBetweenTwoFormsOfOneDay) {
  constexpr CalendarDate kSameDays[][2] = {
      {{2024, 5, 12}, {2024, 5, 12}}, {{2001, 3, 3}, {2001, 2, 31}}, {{0, 1, 1}, {0, 1, 1}}};
  for (const auto& pair : kSameDays) {
    SCOPED_TRACE(testing::Message() << pair[0].Year << "-" << pair[0].Month << "-" << pair[0].Day);
    // Order matters for the 2001 pair. With 31 February second it counts as the earlier, so 1
    // month and -28 days become 0 months and -28 + 28 = 0 days; swapped, the fields would not come
    // out as zeros.
    EXPECT_EQ(CalendarDifference(pair[0], pair[1]), CalendarDistance{});
  }
}

}  // namespace
}  // namespace krono
