// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/day_number.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>

namespace krono {
namespace {

// Month lengths by the Gregorian rule, written apart from the code under test.
std::uint16_t LengthOfMonth(std::int32_t year, std::int32_t month) {
  constexpr std::uint16_t kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  // Takes months 1 to 12 only, since month - 1 indexes the table unchecked.
  return month == 2 && leap ? 29 : kLengths[month - 1];
}

// One row serves both directions: the tests read it as date to number, as number to date, or both.
struct LandmarkCase {
  CalendarDate date;
  DayNumber number;
};
// 1 March 1900 is 59, that is 31 + 28, because 1900 has no 29 February; a rule that forgot the
// century exception would give 60.
constexpr LandmarkCase kLandmarks[] = {
    {{0, 1, 1}, -693961},      {{0, 2, 29}, -693902},      {{1, 1, 1}, -693595},
    {{1821, 3, 25}, -28771},   {{1899, 12, 31}, -1},       {{1900, 1, 1}, 0},
    {{1900, 3, 1}, 59},        {{1900, 3, 2}, 60},         {{1994, 12, 31}, 34697},
    {{2000, 1, 1}, 36524},     {{2000, 2, 29}, 36583},     {{2001, 5, 1}, 37010},
    {{9999, 12, 31}, 2958463}, {{65535, 12, 31}, 23242570}};

TEST(DayNumberOf, GivesTheLandmarkNumbers) {
  for (const LandmarkCase& c : kLandmarks) {
    SCOPED_TRACE(testing::Message() << c.date.Year << "-" << c.date.Month << "-" << c.date.Day);
    EXPECT_EQ(DayNumberOf(c.date), c.number);
  }
}

TEST(DateOfDayNumber, GivesTheLandmarkDates) {
  for (const LandmarkCase& c : kLandmarks) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(DateOfDayNumber(c.number), c.date);
  }
}

TEST(DayNumberOf, RefusesMonthsAndDaysOutsideTheirFields) {
  // Each row has at least one field out of range, beside otherwise ordinary or extreme values. The
  // -1 they give is also the number of 31 December 1899, so the result alone does not tell a
  // refusal from that date.
  constexpr CalendarDate kRefused[] = {{0, 0, 1},          {1900, 0, 1}, {65535, 13, 1},
                                       {2000, 65535, 1},   {0, 1, 0},    {2000, 1, 32},
                                       {65535, 12, 65535}, {2000, 0, 0}};
  for (const CalendarDate& date : kRefused) {
    SCOPED_TRACE(testing::Message() << date.Year << "-" << date.Month << "-" << date.Day);
    EXPECT_EQ(DayNumberOf(date), -1);
  }
}

TEST(DayNumberOf, CountsDaysBeyondTheMonthsEndIntoTheNextMonth) {
  struct OverflowCase {
    CalendarDate written;
    CalendarDate countsTo;
  };
  constexpr OverflowCase kCases[] = {
      {{2001, 4, 31}, {2001, 5, 1}}, {{2001, 2, 31}, {2001, 3, 3}},
      {{2000, 2, 31}, {2000, 3, 2}}, {{1900, 2, 29}, {1900, 3, 1}},
      {{0, 2, 30}, {0, 3, 1}},       {{65535, 11, 31}, {65535, 12, 1}}};
  for (const OverflowCase& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << c.written.Year << "-" << c.written.Month << "-" << c.written.Day);
    EXPECT_EQ(DayNumberOf(c.written), DayNumberOf(c.countsTo));
    // The way back gives the real date, not the one written: 31 February 2001 is 3 days past a
    // month of 28 and returns as 3 March, while in leap year 2000 it returns as 2 March.
    EXPECT_EQ(DateOfDayNumber(DayNumberOf(c.written)), c.countsTo);
  }
}

TEST(DayNumberOf, NumbersEveryDateOfTheYears0To65535ConsecutivelyAndBack) {
  // Starts at the number of 1 January 0 and goes up by one per date, so a gap, a repeat or a step
  // out of order shows at the first date it touches.
  DayNumber expected = -693961;
  for (std::int32_t year = 0; year <= 65535; ++year) {
    for (std::int32_t month = 1; month <= 12; ++month) {
      for (std::int32_t day = 1; day <= LengthOfMonth(year, month); ++day) {
        const CalendarDate date{static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                                static_cast<std::uint16_t>(day)};
        // A plain comparison with FAIL ends the test at the first wrong date; an EXPECT here would
        // go on to report every later one, out of nearly 24 million.
        if (DayNumberOf(date) != expected || DateOfDayNumber(expected) != date) {
          FAIL() << year << "-" << month << "-" << day << " expected day number " << expected
                 << ", got " << DayNumberOf(date);
        }
        ++expected;
      }
    }
  }
  // One past the number of 31 December 65535, which shows that the loops visited the whole range.
  EXPECT_EQ(expected, 23242571);
}

// A second opinion from std::chrono, whose years are astronomical too, so its year 0 is the same
// year as here.
TEST(DayNumberOf, AgreesWithTheStandardCalendarForTheYears0To9999) {
  using namespace std::chrono;
  const sys_days dayZero{year{1900} / January / 1};
  const sys_days last{year{9999} / December / 31};
  for (sys_days moment{year{0} / January / 1}; moment <= last; moment += days{1}) {
    const year_month_day ymd{moment};
    const CalendarDate date{static_cast<std::uint16_t>(static_cast<int>(ymd.year())),
                            static_cast<std::uint16_t>(static_cast<unsigned>(ymd.month())),
                            static_cast<std::uint16_t>(static_cast<unsigned>(ymd.day()))};
    // sys_days counts from 1 January 1970, so the distance to dayZero is taken to get a number
    // that starts at 1900.
    const auto number = static_cast<DayNumber>((moment - dayZero).count());
    if (DayNumberOf(date) != number || DateOfDayNumber(number) != date) {
      FAIL() << date.Year << "-" << date.Month << "-" << date.Day << " should be day " << number
             << ", got " << DayNumberOf(date);
    }
  }
}

// The rows sit in pairs on both sides of -2483590 and 534387321, where DateOfDayNumber changes
// from direct conversion to taking off 400-year cycles first, and at both ends of the 32-bit
// range. The year wraps by 65536: -4900 is held as 60636.
TEST(DateOfDayNumber, KeepsMonthAndDayAndTheLowBitsOfTheYearBeyondTheSupportedYears) {
  // The astronomical year is in the comment; the field holds its low 16 bits.
  constexpr LandmarkCase kCases[] = {{{65535, 12, 31}, -693962},    // 31 December -1
                                     {{0, 1, 1}, 23242571},         // 1 January 65536
                                     {{60636, 3, 1}, -2483590},     // 1 March -4900
                                     {{60636, 2, 28}, -2483591},    // 28 February -4900
                                     {{23210, 10, 17}, 534387321},  // 17 October 1465002
                                     {{23210, 10, 18}, 534387322},  // 18 October 1465002
                                     {{20529, 6, 22}, INT32_MIN},   // 22 June -5877711
                                     {{48806, 7, 12}, INT32_MAX}};  // 12 July 5881510
  for (const LandmarkCase& c : kCases) {
    SCOPED_TRACE(c.number);
    // Only this direction can be checked, because the wrapped year loses the original number: 31
    // December 65535 converts to 23242570, not back to -693962.
    EXPECT_EQ(DateOfDayNumber(c.number), c.date);
  }
}

}  // namespace
}  // namespace krono
