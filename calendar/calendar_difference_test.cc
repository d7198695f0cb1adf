#include "calendar/calendar_difference.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "calendar/calendar_date.h"
#include "calendar/day_number.h"

namespace krono {
namespace {

std::string AsciiOf(const ShortString& text) { return std::string(text.begin(), text.end()); }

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
    std::int32_t years = -1;
    std::int16_t months = -1;
    std::int16_t days = -1;
    CalendarDifference(c.earlier.Year, c.earlier.Month, c.earlier.Day, c.later.Year, c.later.Month,
                       c.later.Day, years, months, days);
    EXPECT_EQ(years, c.years);
    EXPECT_EQ(months, c.months);
    EXPECT_EQ(days, c.days);
    years = -1;
    months = -1;
    days = -1;
    CalendarDifference(c.later.Year, c.later.Month, c.later.Day, c.earlier.Year, c.earlier.Month,
                       c.earlier.Day, years, months, days);
    EXPECT_EQ(years, c.years);
    EXPECT_EQ(months, c.months);
    EXPECT_EQ(days, c.days);
  }
}

TEST(CalendarDifference, GivesNothingBetweenTwoFormsOfOneDay) {
  constexpr CalendarDate kSameDays[][2] = {
      {{2024, 5, 12}, {2024, 5, 12}}, {{2001, 3, 3}, {2001, 2, 31}}, {{0, 1, 1}, {0, 1, 1}}};
  for (const auto& pair : kSameDays) {
    SCOPED_TRACE(testing::Message() << pair[0].Year << "-" << pair[0].Month << "-" << pair[0].Day);
    std::int32_t years = -1;
    std::int16_t months = -1;
    std::int16_t days = -1;
    CalendarDifference(pair[0].Year, pair[0].Month, pair[0].Day, pair[1].Year, pair[1].Month,
                       pair[1].Day, years, months, days);
    EXPECT_EQ(years, 0);
    EXPECT_EQ(months, 0);
    EXPECT_EQ(days, 0);
  }
}

TEST(IsLeapYear, FollowsTheGregorianRuleForEveryYear) {
  for (std::int32_t year = 0; year <= 65535; ++year) {
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    const auto shortYear = static_cast<std::uint16_t>(year);
    // The day numbers agree: 29 February of a common year counts on to 1 March.
    if (IsLeapYear(shortYear) != leap || (DateOfDayNumber(DayNumberOf(shortYear, 2, 29)).Day == 29) != leap) {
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

TEST(FormatDifference, WritesTheMagnitudesInFixedWidths) {
  struct FormatCase {
    std::int32_t years;
    std::int16_t months;
    std::int16_t days;
    const char* text;
  };
  constexpr FormatCase kCases[] = {
      {173, 9, 6, "   173. 9. 6"},           {0, 0, 0, "     0. 0. 0"},
      {5, 10, 30, "     5.10.30"},           {-5, -3, -2, "     5. 3. 2"},
      {32767, 11, 30, " 32767.11.30"},       {40000, 0, 0, " 40000. 0. 0"},
      {65535, 11, 30, " 65535.11.30"},       {-65535, 0, 0, " 65535. 0. 0"},
      {123456, 0, 0, "123456. 0. 0"},        {0, -32768, -32768, "     0.32768.32768"},
      {INT32_MIN, 0, 0, "2147483648. 0. 0"}, {INT32_MAX, 0, 0, "2147483647. 0. 0"}};
  for (const FormatCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.years << ", " << c.months << ", " << c.days);
    EXPECT_EQ(AsciiOf(FormatDifference(c.years, c.months, c.days)), c.text);
  }
}

}  // namespace
}  // namespace krono
