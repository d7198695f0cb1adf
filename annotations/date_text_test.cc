// SPDX-License-Identifier: GPL-3.0-or-later
#include "annotations/date_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/numbers.h"
#include "support/text_encoding.h"

namespace krono {
namespace {

constexpr CalendarDate kTwelfthMay2024{2024, 5, 12};

std::string AsciiOf(const ShortString& text) { return std::string(text.begin(), text.end()); }

std::string Shown(const ShortString& text) { return EncodeText(text, TextEncoding::Utf8); }

// A date as a person writes it in full: day, "/", month, "/", year in plain decimal, the
// year with at least `minimumYearDigits` digits ("1/1/045" keeps the year 45 from widening).
ShortString PlainDateText(const CalendarDate& date, std::size_t minimumYearDigits) {
  ShortString year = FormatNumber(date.Year, 0);
  if (year.size() < minimumYearDigits) year.insert(0, minimumYearDigits - year.size(), U'0');
  return FormatNumber(date.Day, 0) + U'/' + FormatNumber(date.Month, 0) + U'/' + year;
}

struct NormaliseCase {
  const char32_t* text;
  const char32_t* expected;
};

TEST(NormaliseDateText, CompletesAndLaysOutDatesAsWritten) {
  constexpr NormaliseCase kCases[] = {
      {U"25.3.1821", U"25/ 3/ 1821"},
      {U"25/12", U"25/12/ 2024"},
      {U"7", U" 7/ 5/ 2024"},
      {U"..1990", U"12/ 5/ 1990"},
      {U"", U"12/ 5/ 2024"},
      {U"x", U"12/ 5/ 2024"},
      {U"-5.3", U"12/ 5/ 2023"},  // the sign only separates: day empty, month 5, year 3
      {U"1.2.3.4", U" 1/ 2/ 2023"},
      {U"25 3 1821", U"25/ 5/ 2024"},  // only the first blank-separated word counts
      {U"0.0.0", U" 0/ 0/ 2020"},
      {U"1.1.005", U" 1/ 1/    5"},
      {U"1..90", U" 1/ 5/ 1990"},
      {U"\t25.3.1821", U"12/ 5/ 2024"},  // nothing before the TAB
      {U"   25-3-1821   x", U"25/ 3/ 1821"},
      {U"25x3y1821", U"25/ 3/ 1821"},
      {U"25 3 1821\tx", U"25/ 3/ 1821"},  // before a TAB, blanks separate like any sign
      {U"05.03.2024", U" 5/ 3/ 2024"},
      {U"100.5.2024", U"100/ 5/ 2024"},  // written whole, shifting the rest
      {U"1.1.123456", U" 1/ 1/-7616"},   // every part keeps its low 16 bits, signed
      {U"40000.1.2024", U"-25536/ 1/ 2024"},
      {U"65537.1.2024", U" 1/ 1/ 2024"},
      {U"2147483647.1.1", U"-1/ 1/ 2021"},
      {U"12345678901.1.1", U""},  // a part beyond 32 bits fails the whole text
      {U"1.2147483648.1", U""},
      {U"1.1.99999999999", U""},
  };
  for (const NormaliseCase& c : kCases) {
    SCOPED_TRACE(Shown(c.text));
    EXPECT_EQ(Shown(NormaliseDateText(c.text, kTwelfthMay2024)), Shown(c.expected));
  }
}

TEST(NormaliseDateText, FailsARunOfDigitsFillingTheWholeText) {
  // A run of 255 digits leaves no room for a separator; it is still one number, far too big.
  EXPECT_EQ(NormaliseDateText(ShortString(255, U'7'), kTwelfthMay2024), DateText());
  EXPECT_EQ(NormaliseDateText(U"1.1." + ShortString(250, U'0') + U"9", kTwelfthMay2024),
            U" 1/ 1/    9");
}

struct WideningCase {
  std::uint16_t targetYear;
  const char32_t* yearText;
  const char32_t* expectedYear;
};

TEST(NormaliseDateText, WidensShortYearsToTheNearestAroundTheTargetYear) {
  constexpr WideningCase kCases[] = {
      {2024, U"0", U" 2020"},
      {2024, U"8", U" 2028"},
      {2024, U"9", U" 2019"},
      {2024, U"00", U" 2000"},
      {2024, U"73", U" 2073"},
      {2024, U"74", U" 1974"},
      {2025, U"0", U" 2030"},
      {1997, U"47", U" 2047"},
      {1997, U"48", U" 1948"},
      {2060, U"10", U" 2110"},
      {2024, U"05", U" 2005"},
      {2024, U"005", U"    5"},
      {2024, U"0045", U"   45"},
      {2024, U"123", U"  123"},
      // Exactly half a span away: above the target moves down, below it moves up, and the
      // year is corrected only once.
      {2020, U"5", U" 2015"},
      {2015, U"0", U" 2020"},
      {2020, U"70", U" 1970"},
      {2070, U"20", U" 2120"},
      // Around a target year below 100 the completed year can fall before the year 0.
      {3, U"9", U"   -1"},
      {45, U"45", U"   45"},
      {7, U"7", U"    7"},
  };
  for (const WideningCase& c : kCases) {
    SCOPED_TRACE(Shown(c.yearText) + " around " + std::to_string(c.targetYear));
    const CalendarDate target{c.targetYear, 6, 15};
    EXPECT_EQ(Shown(NormaliseDateText(ShortString(U"1.1.") + c.yearText, target)),
              Shown(ShortString(U" 1/ 1/") + c.expectedYear));
  }
}

TEST(NormaliseDateText, KeepsAYearWrittenWithThreeDigits) {
  EXPECT_EQ(NormaliseDateText(U"1/1/45", kTwelfthMay2024), U" 1/ 1/ 2045");
  EXPECT_EQ(NormaliseDateText(U"1/1/045", kTwelfthMay2024), U" 1/ 1/   45");
}

TEST(DateOfDateText, ReadsTheFieldsBackInSixteenBits) {
  EXPECT_EQ(DateOfDateText(U"25/ 3/ 1821"), (CalendarDate{1821, 3, 25}));
  EXPECT_EQ(DateOfDateText(U" 5/ 5/    5"), (CalendarDate{5, 5, 5}));
  EXPECT_EQ(DateOfDateText(U"-1/ 1/-25536"), (CalendarDate{40000, 1, 65535}));
  EXPECT_EQ(DateOfDateText(DateText()), (CalendarDate{0, 0, 0}));
}

// The texts the run builds for its target and reference dates keep every year as it is and
// read back to the same date, the years above 32767 included.
TEST(DateOfDateText, GivesBackEveryDateTheRunWrites) {
  // Every year with up to three digits and around the sign bit, every 7th year elsewhere.
  for (std::int32_t year = 0; year <= 65535;
       year += (year < 1000 || (year >= 32760 && year < 32780) || year >= 65530) ? 1 : 7) {
    const CalendarDate date{static_cast<std::uint16_t>(year), 12, 31};
    const DateText targetText = NormaliseDateText(PlainDateText(date, 1), date);
    ASSERT_EQ(DateOfDateText(targetText), date) << Shown(targetText);
    const DateText referenceText = NormaliseDateText(PlainDateText(date, 3), kTwelfthMay2024);
    ASSERT_EQ(DateOfDateText(referenceText), date) << Shown(referenceText);
  }
}

TEST(DateTextOf, IsTheTextTheRunWouldNormaliseForTargetAndReference) {
  const CalendarDate other{2024, 5, 12};
  DateText reused = U"a text longer than any date text";
  for (std::uint32_t year = 0; year <= 65535; year += year < 300 ? 1 : 97) {
    for (const int month : {1, 2, 10, 12}) {
      for (const int day : {1, 9, 10, 29, 31}) {
        const CalendarDate date{static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                                static_cast<std::uint16_t>(day)};
        SCOPED_TRACE(::testing::Message() << day << "." << month << "." << year);
        const DateText text = DateTextOf(date);
        ASSERT_EQ(text, NormaliseDateText(PlainDateText(date, 1), date));
        ASSERT_EQ(text, NormaliseDateText(PlainDateText(date, 3), other));
        AssignDateText(reused, date);
        ASSERT_EQ(reused, text);
      }
    }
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
