// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "calendar/integer_wrap.h"

namespace krono {
namespace {

struct ParseCase {
  const char32_t* text;
  std::int32_t value;
  std::int16_t errorPosition;
};

constexpr ParseCase kParseCases[] = {
    // Blanks, signs and the end of the text.
    {U"42", 42, 0},
    {U"  42", 42, 0},
    {U"42 ", 0, 3},
    {U"\t42", 0, 1},
    {U"", 0, 1},
    {U"   ", 0, 4},
    {U"+", 0, 2},
    {U"-", 0, 2},
    {U"-0", 0, 0},
    {U"+7", 7, 0},
    {U"-7", -7, 0},
    {U"+-1", 0, 2},
    {U"-+1", 0, 2},
    {U"- 1", 0, 2},
    {U"12a", 0, 3},
    {U"1 2", 0, 2},
    {U"007", 7, 0},
    {U"\u0663", 0, 1},  // a digit of another script is no digit here
    // The decimal range.
    {U"2147483647", 2147483647, 0},
    {U"-2147483647", -2147483647, 0},
    {U"2147483648", 0, 10},
    {U"-2147483648", 0, 11},
    {U"0000000000002147483647", 2147483647, 0},
    {U"99999999999", 0, 10},
    // Hexadecimal.
    {U"$", 0, 2},
    {U"-$", 0, 3},
    {U"$ff", 255, 0},
    {U"$FF", 255, 0},
    {U"  -$10", -16, 0},
    {U"$g", 0, 2},
    {U"$1g", 0, 3},
    {U"$ 1", 0, 2},
    {U"$7FFFFFFF", 2147483647, 0},
    {U"$80000000", INT32_MIN, 0},
    {U"$FFFFFFFF", -1, 0},
    {U"-$FFFFFFFF", 1, 0},
    {U"-$80000000", INT32_MIN, 0},
    {U"$000000000FFFFFFFF", -1, 0},  // leading zeros are not significant
    {U"$123456789", 0, 10},
    {U"$$1", 0, 2},
};

TEST(ParseNumber, GivesTheValueOrThePositionWhereTheRuleFailed) {
  for (const ParseCase& c : kParseCases) {
    const ShortString text = c.text;
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    const ParsedNumber parsed = ParseNumber(text);
    EXPECT_EQ(parsed.Value, c.value);
    EXPECT_EQ(parsed.ErrorPosition, c.errorPosition);
  }
}

TEST(ParseNumber, ValuesStoredInSixteenBitFieldsKeepTheirLowBits) {
  const ParsedNumber parsed = ParseNumber(U"65537");
  ASSERT_EQ(parsed.ErrorPosition, 0);
  EXPECT_EQ(LowSixteenBits(parsed.Value), 1);
  EXPECT_EQ(AsSigned16(ParseNumber(U"40000").Value), -25536);
}

struct FormatCase {
  std::int32_t value;
  std::int16_t width;
  const char32_t* text;
};

constexpr FormatCase kFormatCases[] = {
    {0, 0, U"0"},
    {7, 2, U" 7"},
    {-5, 3, U" -5"},
    {123456, 3, U"123456"},
    {42, -4, U"42"},
    {10, 2, U"10"},
    {INT32_MIN, 0, U"-2147483648"},
    {INT32_MAX, 12, U"  2147483647"},
    {-100, 5, U" -100"},
};

TEST(FormatNumber, RightAlignsTheDigitsWithoutEverCuttingThem) {
  for (const FormatCase& c : kFormatCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(FormatNumber(c.value, c.width), ShortString(c.text));
  }
}

TEST(AppendNumber, AddsWhatFormatNumberWritesToTheText) {
  for (const FormatCase& c : kFormatCases) {
    SCOPED_TRACE(c.value);
    ShortString text = U"ab";
    AppendNumber(text, c.value, c.width);
    EXPECT_EQ(text, U"ab" + ShortString(c.text));
  }
  ShortString wide;
  AppendNumber(wide, -2147483649LL, 12);
  EXPECT_EQ(wide, U" -2147483649");
}

TEST(FormatNumber, RoundTripsThroughParseNumber) {
  for (const std::int32_t value : {0, 1, -1, 9, 10, -10, 65535, -32768, INT32_MAX, INT32_MIN + 1}) {
    SCOPED_TRACE(value);
    const ParsedNumber parsed = ParseNumber(FormatNumber(value, 15));
    EXPECT_EQ(parsed.ErrorPosition, 0);
    EXPECT_EQ(parsed.Value, value);
  }
}

TEST(FormatNumber, AWidthBeyondTheTextLimitFillsTo255Characters) {
  EXPECT_EQ(FormatNumber(1, 32767).size(), 255u);
}

}  // namespace
}  // namespace krono
