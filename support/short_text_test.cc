// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/short_text.h"

#include <gtest/gtest.h>

#include <string>

namespace krono {
namespace {

// Runs the short-text functions over small tables of inputs and expected results, with the edges
// of each range beside the plain cases. A loop converts each row to ShortString and names it with
// SCOPED_TRACE, so a failure shows which row broke.
struct CopyCase {
  const char32_t* text;
  std::int16_t index;
  std::int16_t count;
  const char32_t* result;
};

// Index 4 of "ABC" lies just past the end and gives nothing, while 0 and -5 both start at the
// first character. The Greek row shows that positions count characters, not bytes.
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
  // 250 characters leave room for 5, so "bcdefgh" loses its last two.
  const ShortString joined = JoinText(first, U"bcdefgh");
  EXPECT_EQ(joined, first + U"bcdef");
  EXPECT_EQ(JoinText(U"ab", U"cd"), U"abcd");
  EXPECT_EQ(JoinText(ShortString(255, U'a'), U"b"), ShortString(255, U'a'));
}

struct TextCase {
  const char32_t* text;
  const char32_t* result;
};

TEST(UpperCaseText, RaisesOnlyTheLatinLettersAToZ) {
  constexpr TextCase kCases[] = {
      {U"setup", U"SETUP"},
      {U"SeTuP", U"SETUP"},
      {U"αβγ άέ ΑΒΓ", U"αβγ άέ ΑΒΓ"},
      {U"a1-z9_{}`@[", U"A1-Z9_{}`@["},  // the neighbours of a-z stay
      {U"éñ", U"éñ"},
      {U"", U""},
  };
  for (const TextCase& c : kCases) {
    // The trace can only give the length, since a char32_t text does not print as narrow
    // characters; rows of equal length look alike in it.
    SCOPED_TRACE(std::u32string(c.text).size());
    EXPECT_EQ(UpperCaseText(c.text), ShortString(c.result));
  }
}

// The rows of blanks alone matter most: the text becomes empty halfway through the trimming, and
// the second end must not be touched then.
TEST(CollapseSpaces, LeavesSingleBlanksBetweenWordsAndNoneAtTheEnds) {
  constexpr TextCase kCases[] = {
      {U"  a   b  ", U"a b"},
      {U"     1. 2. 3", U"1. 2. 3"},
      {U" ", U""},
      {U"    ", U""},
      {U"", U""},
      {U" \t ", U"\t"},
      {U"a\t\tb", U"a\t\tb"},
      {U"a b", U"a b"},
      {U"1/ 2 /  3", U"1/ 2 / 3"},
  };
  for (const TextCase& c : kCases) {
    SCOPED_TRACE(std::u32string(c.text).size());
    EXPECT_EQ(CollapseSpaces(c.text), ShortString(c.result));
  }
}

// A TAB ends the leading run, so the one after two blanks stays, as do inner and trailing blanks.
TEST(TrimLeft, RemovesOnlyTheLeadingBlanks) {
  constexpr TextCase kCases[] = {
      {U"  \tx ", U"\tx "},
      {U"   ", U""},
      {U"", U""},
      {U"x  y ", U"x  y "},
      {U"  Πάσχα", U"Πάσχα"},
  };
  for (const TextCase& c : kCases) {
    SCOPED_TRACE(std::u32string(c.text).size());
    EXPECT_EQ(TrimLeft(c.text), ShortString(c.result));
  }
}

}  // namespace
}  // namespace krono
