#include "calendar/easter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace krono {
namespace {

std::string AsciiOf(const ShortString& text) { return std::string(text.begin(), text.end()); }

TEST(EasterDateText, GivesKnownOrthodoxEasterSundays) {
  struct EasterCase {
    std::uint16_t year;
    const char* text;
  };
  constexpr EasterCase kCases[] = {
      {2024, "5/05/2024"},
      {2023, "16/04/2023"},
      {2021, "2/05/2021"},
      {1900, "22/04/1900"},
      {2099, "12/04/2099"},
      {2010, "4/04/2010"},
      {1915, "4/04/1915"},
      {1983, "8/05/1983"},
      {2078, "8/05/2078"},
      {1821, "22/04/1821"},
      {1899, "30/04/1899"},
      {2100, "2/05/2100"},
      {2199, "21/04/2199"},
      {0, "9/04/0"},
      {1, "25/03/1"},
      {33, "3/04/33"},
      {5099, "28/05/5099"},
      {9999, "27/06/9999"},
      // Late enough, the Julian date has moved into the next Gregorian year.
      {33807, "13/12/33807"},
      {33808, "1/01/33809"},
      {65535, "26/07/65536"}};
  for (const EasterCase& c : kCases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(AsciiOf(EasterDateText(c.year)), c.text);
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

TEST(EasterDateText, IsTheJulianRuleDateOnTheGregorianCalendarAndASunday) {
  using namespace std::chrono;
  // Julian Day Number 2440588 is 1 January 1970.
  for (std::int64_t year = 0; year <= 32766; ++year) {
    const sys_days easter{days{JulianDayOfJulianEaster(year) - 2440588}};
    const year_month_day date{easter};
    const auto month = static_cast<unsigned>(date.month());
    const std::string expected = std::to_string(static_cast<unsigned>(date.day())) +
                                 (month < 10 ? "/0" : "/") + std::to_string(month) + "/" +
                                 std::to_string(static_cast<int>(date.year()));
    const std::string text = AsciiOf(EasterDateText(static_cast<std::uint16_t>(year)));
    if (text != expected || weekday{easter} != Sunday) {
      FAIL() << "year " << year << ": " << text << ", expected " << expected;
    }
  }
}

}  // namespace
}  // namespace krono
