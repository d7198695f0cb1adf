// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/calendar_date.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "calendar/day_number.h"

namespace krono {
namespace {

// Checks leap years, month lengths and year widening against values that stand in the tests
// themselves. The leap-year test walks all 65536 years and holds both IsLeapYear and the
// day-number conversions to a rule written out in the loop, so a change that makes either one
// disagree fails at the first such year. The other two tests run tables and name the failing row
// through SCOPED_TRACE.
TEST(IsLeapYear, FollowsTheGregorianRuleForEveryYear) {
  // The counter has 32 bits because a 16-bit one would wrap from 65535 to 0 and the loop would
  // never end.
  for (std::int32_t year = 0; year <= 65535; ++year) {
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    const auto shortYear = static_cast<std::uint16_t>(year);
    // The day numbers agree: 29 February of a common year counts on to 1 March.
    if (IsLeapYear(shortYear) != leap || (DateOfDayNumber(DayNumberOf(CalendarDate{shortYear, 2, 29})).Day == 29) != leap) {
      FAIL() << year << " should " << (leap ? "" : "not ") << "be a leap year";
    }
  }
}

TEST(DaysInMonth, GivesEachMonthsLengthAndZeroOutsideTheYear) {
  struct LengthCase {
    std::uint16_t month;
    std::uint16_t year;
    std::uint16_t length;
  };
  constexpr LengthCase kCases[] = {{1, 2023, 31}, {2, 2023, 28}, {2, 2024, 29},   {2, 1900, 28},
                                   {2, 2000, 29}, {2, 0, 29},    {3, 2023, 31},   {4, 2023, 30},
                                   {6, 2023, 30}, {9, 2023, 30}, {11, 2023, 30},  {12, 65535, 31},
                                   {0, 2023, 0},  {13, 2023, 0}, {65535, 2024, 0}};
  for (const LengthCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.month << "/" << c.year);
    EXPECT_EQ(DaysInMonth(c.month, c.year), c.length);
  }
}

struct WideningCase {
  std::int32_t lastDigits;
  std::int32_t span;
  std::uint16_t base;
  std::int32_t year;
};

TEST(WidenedYear, TakesTheNearestYearEndingInTheDigits) {
  // A tie goes by side: 0 around 2025 starts as 2020, 5 below, and moves up to 2030. Results may
  // leave 16 bits at either end: 9 around 0 gives -1, and 84 around 65535 stays at 65584, only 49
  // above.
  constexpr WideningCase kCases[] = {
      {0, 10, 2024, 2020}, {8, 10, 2024, 2028}, {9, 10, 2024, 2019}, {0, 10, 2025, 2030},
      {0, 100, 2024, 2000}, {73, 100, 2024, 2073}, {74, 100, 2024, 1974}, {47, 100, 1997, 2047},
      {48, 100, 1997, 1948}, {10, 100, 2060, 2110}, {9, 10, 0, -1}, {50, 100, 0, -50},
      {5, 10, 65535, 65535}, {99, 100, 65535, 65499}, {84, 100, 65535, 65584}, {0, 100, 65535, 65500}};
  for (const WideningCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.lastDigits << " around " << c.base);
    EXPECT_EQ(WidenedYear(c.lastDigits, c.span, c.base), c.year);
  }
}

}  // namespace
}  // namespace krono
