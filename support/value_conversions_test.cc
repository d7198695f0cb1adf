#include "support/value_conversions.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "support/integer_wrap.h"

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

struct CopyCase {
  const char32_t* text;
  std::int16_t index;
  std::int16_t count;
  const char32_t* result;
};
constexpr CopyCase kCopyCases[] = {
    {U"ABC", 3, 255, U"C"},  {U"ABC", 4, 1, U""},    {U"ABC", 0, 2, U"AB"},
    {U"ABC", -5, 1, U"A"},   {U"ABC", 2, 0, U""},    {U"ABC", 1, -1, U""},
    {U"ABC", 2, 1, U"B"},    {U"ABC", 1, 32767, U"ABC"}, {U"", 1, 5, U""},
    {U"ΑΒΓΔ", 2, 2, U"ΒΓ"},
};

TEST(CopyText, TakesWhatExistsOfTheRange) {
  for (const CopyCase& c : kCopyCases) {
    SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.count));
    EXPECT_EQ(CopyText(c.text, c.index, c.count), ShortString(c.result));
  }
}

constexpr CopyCase kDeleteCases[] = {
    {U"ABC", 2, 255, U"A"},   {U"ABC", 5, 1, U"ABC"},  {U"ABC", 4, 1, U"ABC"},
    {U"ABC", 3, 1, U"AB"},    {U"ABC", 1, 1, U"BC"},   {U"ABC", 2, 0, U"ABC"},
    {U"ABC", 2, -3, U"ABC"},  {U"ABC", 1, 32767, U""}, {U"ABC", 0, 2, U"BC"},
    {U"ABC", -2, 3, U"ABC"},  {U"", 1, 1, U""},        {U"ABCDE", 2, 3, U"AE"},
};

TEST(DeleteText, RemovesWhatExistsOfTheRange) {
  for (const CopyCase& c : kDeleteCases) {
    SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.count));
    ShortString text = c.text;
    DeleteText(text, c.index, c.count);
    EXPECT_EQ(text, ShortString(c.result));
  }
}

struct FindCase {
  const char32_t* part;
  const char32_t* text;
  std::int16_t position;
};
constexpr FindCase kFindCases[] = {
    {U"a", U"abc", 1}, {U"c", U"abc", 3},   {U"bc", U"abcbc", 2}, {U"x", U"abc", 0},
    {U"a", U"", 0},    {U"", U"abc", 0},    {U"abcd", U"abc", 0}, {U"A", U"abc", 0},
    {U"//", U"1//2", 2}, {U"Γ", U"ΑΒΓ", 3},
};

TEST(FindText, GivesTheFirstPositionOrZero) {
  for (const FindCase& c : kFindCases) {
    SCOPED_TRACE(std::u32string(c.part).size());
    EXPECT_EQ(FindText(c.part, c.text), c.position);
  }
}

TEST(CappedText, KeepsTheFirstCharactersUpToTheLimit) {
  const ShortString long300(300, U'x');
  EXPECT_EQ(CappedText(long300).size(), 255u);
  EXPECT_EQ(CappedText(U"abcdef", 3), U"abc");
  EXPECT_EQ(CappedText(U"ab", 3), U"ab");
  EXPECT_EQ(CappedText(U"ab", 0), U"");
  EXPECT_EQ(CappedText(U"ab", -1), U"");
}

TEST(JoinText, CutsTheAppendedTextAt255Characters) {
  const ShortString first(250, U'a');
  const ShortString joined = JoinText(first, U"bcdefgh");
  EXPECT_EQ(joined, first + U"bcdef");
  EXPECT_EQ(JoinText(U"ab", U"cd"), U"abcd");
  EXPECT_EQ(JoinText(ShortString(255, U'a'), U"b"), ShortString(255, U'a'));
}

struct WordsCase {
  std::vector<std::string> arguments;
  std::vector<std::string> words;
};

TEST(CommandWordsOf, SplitsEveryArgumentAtControlBytesAndBlanks) {
  const WordsCase cases[] = {
      {{"  a\tb"}, {"a", "b"}},
      {{"1 2"}, {"1", "2"}},
      {{"1", "2"}, {"1", "2"}},
      {{"", "  ", "\x1f"}, {}},
      {{"a\nb\rc\x01" "d"}, {"a", "b", "c", "d"}},
      {{"\x7f" "x"}, {"\x7f" "x"}},  // DEL is above the blank, so part of a word
      {{"\xce\xb1\xce\xb2 \xa0"}, {"\xce\xb1\xce\xb2", "\xa0"}},  // bytes above 7F stay
      {{"@1.2.3!", "-5"}, {"@1.2.3!", "-5"}},
  };
  for (const WordsCase& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? std::string() : c.arguments.front());
    EXPECT_EQ(CommandWordsOf(c.arguments), c.words);
  }
}

TEST(CommandWord, GivesTheNthWordOrTheEmptyText) {
  const std::vector<std::string> words = CommandWordsOf({"  a\tb"});
  EXPECT_EQ(CommandWordCount(words), 2);
  EXPECT_EQ(CommandWord(words, 1), "a");
  EXPECT_EQ(CommandWord(words, 2), "b");
  EXPECT_EQ(CommandWord(words, 3), "");
  EXPECT_EQ(CommandWord(words, 0), "");
  EXPECT_EQ(CommandWord(words, -1), "");
  EXPECT_EQ(CommandWordCount({}), 0);
}

TEST(CommandWordCount, CountsEveryWordPastSixteenBits) {
  std::vector<std::string> words(40000, "x");
  words.back() = "last";
  EXPECT_EQ(CommandWordCount(words), 40000);
  EXPECT_EQ(CommandWord(words, 40000), "last");
  EXPECT_EQ(CommandWord(words, 40001), "");
}

}  // namespace
}  // namespace krono
