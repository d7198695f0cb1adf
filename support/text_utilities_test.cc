#include "support/text_utilities.h"

#include <gtest/gtest.h>

#include <string>

namespace krono {
namespace {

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
    SCOPED_TRACE(std::u32string(c.text).size());
    EXPECT_EQ(UpperCaseText(c.text), ShortString(c.result));
  }
}

struct PadCase {
  const char32_t* text;
  std::int16_t width;
  char32_t fill;
  ShortString result;
};

TEST(PadRight, FillsOrCutsToExactlyTheWidth) {
  const PadCase cases[] = {
      {U"abc", 5, U'-', U"abc--"},
      {U"abcdef", 3, U' ', U"abc"},
      {U"", 33, U' ', ShortString(33, U' ')},
      {U"abc", 0, U' ', U""},
      {U"abc", -7, U' ', U""},
      {U"abc", 3, U'-', U"abc"},
      {U"ab", 300, U'.', U"ab" + ShortString(253, U'.')},
      {U"Δευ", 5, U' ', U"Δευ  "},
  };
  for (const PadCase& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(PadRight(c.text, c.width, c.fill), c.result);
  }
}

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

struct ScanCase {
  ShortString text;
  char32_t sought;
  bool forward;
  std::int16_t start;
  std::int16_t position;
};

TEST(ScanForChar, FindsThePositionAfterTheNearestRun) {
  const ShortString noComma(255, U'x');
  const ScanCase cases[] = {
      // Backward: the position after the nearest sought character before start.
      {U"C:\\UTIL\\KRONO.EXE", U'\\', false, 17, 9},
      {U"KRONO.EXE", U'\\', false, 9, 1},
      {U"", U'\\', false, 0, 1},
      {U"", U'\\', false, 5, 1},
      {U"A\\B\\\\C", U'\\', false, 6, 3},  // the run at 4-5 is passed over
      {U"\\\\", U'\\', false, 3, 2},
      {U"\\abc", U'\\', false, 5, 2},
      {U"/usr/bin/krono", U'/', false, 14, 10},
      {U"/usr/bin/k", U'/', false, 11, 10},  // from length + 1 a one-letter name counts
      {U"/usr/bin/krono", U'/', false, 1, 1},
      {U"/usr/bin/krono", U'/', false, -3, 1},
      {U"ab/", U'/', false, 9, 4},  // from beyond the end the last character counts
      {U"a/b/", U'/', false, 4, 3},  // the character at start itself is not examined
      {U"a/b", U'/', false, 3, 1},   // a lone sign right before start is passed over too
      // Forward: the position after the first run that begins after start.
      {U"a,,b", U',', true, 0, 4},
      {U"a,,b", U',', true, 3, 5},
      {U"abc", U',', true, 0, 4},
      {noComma, U',', true, 0, 256},
      {U"a,,", U',', true, 0, 4},
      {U",a", U',', true, -9, 2},
      {U"a,b", U',', true, 40, 4},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.text.size()) + (c.forward ? " forward " : " backward ") +
                 std::to_string(c.start));
    EXPECT_EQ(ScanForChar(c.text, c.sought, c.forward, c.start), c.position);
  }
}

}  // namespace
}  // namespace krono
