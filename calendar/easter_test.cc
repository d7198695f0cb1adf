// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/easter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "calendar/day_number.h"

namespace krono {
namespace {

TEST(OrthodoxEasterOf, GivesKnownOrthodoxEasterSundays) {
  struct EasterCase {
    std::uint16_t year;
    CalendarDate date;
  };
  constexpr EasterCase kCases[] = {
      {2024, {2024, 5, 5}},
      {2023, {2023, 4, 16}},
      {2021, {2021, 5, 2}},
      {1900, {1900, 4, 22}},
      {2099, {2099, 4, 12}},
      {2010, {2010, 4, 4}},
      {1915, {1915, 4, 4}},
      {1983, {1983, 5, 8}},
      {2078, {2078, 5, 8}},
      {1821, {1821, 4, 22}},
      {1899, {1899, 4, 30}},
      {2100, {2100, 5, 2}},
      {2199, {2199, 4, 21}},
      {0, {0, 4, 9}},
      {1, {1, 3, 25}},
      {33, {33, 4, 3}},
      {5099, {5099, 5, 28}},
      {9999, {9999, 6, 27}},
      // Late enough, the Julian date has moved into the next Gregorian year; after 65535
      // that year is 65536, kept in 16 bits as 0.
      {33807, {33807, 12, 13}},
      {33808, {33809, 1, 1}},
      {65535, {0, 7, 26}}};
  for (const EasterCase& c : kCases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(OrthodoxEasterOf(c.year), c.date);
  }
}

// The Julian-calendar Easter of `year` in another written form of the rule, turned into
// a Julian Day Number by the Julian calendar's own rules.
std::int64_t JulianDayOfJulianEaster(std::int64_t year) {
  const std::int64_t moon = (19 * (year % 19) + 15) % 30;
  const std::int64_t sunday = (2 * (year % 4) + 4 * (year % 7) - moon + 34) % 7;
  const std::int64_t month = (moon + sunday + 114) / 31;  // 3 or 4
  const std::int64_t day = (moon + sunday + 114) % 31 + 1;
  // Years counted from March of -4800, so that the leap day ends each counted year.
  const std::int64_t countedYear = year + 4800 - (month < 3 ? 1 : 0);
  const std::int64_t countedMonth = month + (month < 3 ? 9 : -3);
  return day + (153 * countedMonth + 2) / 5 + 365 * countedYear + countedYear / 4 - 32083;
}

TEST(OrthodoxEasterOf, IsTheJulianRuleDateOnTheGregorianCalendarAndASunday) {
  using namespace std::chrono;
  // Julian Day Number 2440588 is 1 January 1970.
  for (std::int64_t year = 0; year <= 32766; ++year) {
    const sys_days easter{days{JulianDayOfJulianEaster(year) - 2440588}};
    const year_month_day date{easter};
    const CalendarDate expected{static_cast<std::uint16_t>(static_cast<int>(date.year())),
                                static_cast<std::uint16_t>(static_cast<unsigned>(date.month())),
                                static_cast<std::uint16_t>(static_cast<unsigned>(date.day()))};
    const CalendarDate found = OrthodoxEasterOf(static_cast<std::uint16_t>(year));
    if (found != expected || weekday{easter} != Sunday) {
      FAIL() << "year " << year << ": " << found.Day << "." << found.Month << "." << found.Year;
    }
  }
}

TEST(OrthodoxEasterDayOf, IsTheDayOfThatSundayWithoutTheYearsWrap) {
  for (const std::uint16_t year : {std::uint16_t{0}, std::uint16_t{2024}, std::uint16_t{33808}, std::uint16_t{65534}}) {
    SCOPED_TRACE(year);
    EXPECT_EQ(OrthodoxEasterDayOf(year), DayNumberOf(OrthodoxEasterOf(year)));
  }
  // 26 July 65536, a leap year: 208 days after the last day that a 16-bit year can name.
  EXPECT_EQ(OrthodoxEasterDayOf(65535), DayNumberOf({65535, 12, 31}) + 208);
}

}  // namespace
}  // namespace krono
