// SPDX-License-Identifier: GPL-3.0-or-later
#include "driver/result_line.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace krono {
namespace {

// Where the day-of-year block "ddd-ddd [ww]" stands: after the 33-character date part, the
// 10-character time text and two blanks.
constexpr std::size_t kDayBlockStart = 45;
// 3 for the day, 1 for the dash, 3 for the days left, 2 for " [", 2 for the week and 1 for "]".
constexpr std::size_t kDayBlockLength = 12;

// The date part here has 25 characters, so 8 blanks fill it to 33. The total is 33 + 10 + 2 + 12 +
// 1 + 8 + 12 = 78, the last 12 being the calendar difference.
TEST(ComposeResultLine, WritesTheWholeLineColumnByColumn) {
  const ShortString line = ComposeResultLine(CalendarDate{1821, 3, 25}, CalendarDate{1994, 12, 31},
                                             TimeOfDayText(18, 17));
  EXPECT_EQ(line, U"Κυριακή, 25 Μαρτίου, 1821" + ShortString(8, U' ') +
                      U" 6:17 μ.μ.   84-281 [12]   -63468   173. 9. 6");
  EXPECT_EQ(line.size(), 78u);
}

struct DayBlockCase {
  CalendarDate date;
  const char32_t* block;  // day of the year, days left, week number
};
// The dates sit on the edges of the week formula (day - 1) / 7 + 1: day 7 gives 1, day 8 gives 2,
// and days 365 and 366 both give 53. 29 February is day 31 + 29 = 60, in week 9.
const DayBlockCase kDayBlockCases[] = {
    {{2023, 1, 1}, U"  1-364 [ 1]"},
    {{2023, 1, 7}, U"  7-358 [ 1]"},
    {{2023, 1, 8}, U"  8-357 [ 2]"},
    {{2023, 12, 31}, U"365-  0 [53]"},
    {{2024, 2, 29}, U" 60-306 [ 9]"},
    {{2024, 12, 30}, U"365-  1 [53]"},
    {{2024, 12, 31}, U"366-  0 [53]"},
    // The year 0 is a leap year, and its 1 January is day 1 like any other.
    {{0, 1, 1}, U"  1-365 [ 1]"},
    {{0, 12, 31}, U"366-  0 [53]"},
};

TEST(ComposeResultLine, CountsDaysAndWeeksFromTheFirstOfJanuary) {
  for (const DayBlockCase& c : kDayBlockCases) {
    SCOPED_TRACE(testing::Message() << c.date.Year << "-" << c.date.Month << "-" << c.date.Day);
    // Each date is its own reference, as the block depends on the target alone.
    const ShortString line = ComposeResultLine(c.date, c.date, TimeOfDayText(9, 7));
    EXPECT_EQ(line.substr(kDayBlockStart, kDayBlockLength), c.block);
  }
}

// The target lies 7 days before the reference: the day count keeps the sign, -7, while the
// difference reads 0. 0. 7 either way round.
TEST(ComposeResultLine, ShowsTheDirectionOnlyInTheDayCount) {
  const ShortString line =
      ComposeResultLine(CalendarDate{2024, 3, 3}, CalendarDate{2024, 3, 10}, TimeOfDayText(12, 0));
  EXPECT_EQ(line,
            U"Κυριακή, 3 Μαρτίου, 2024         12:00 μ.μ.   63-303 [ 9]       -7     0. 0. 7");
}

// 65535 is the largest year 16 bits hold. The date part comes to 9 + 2 + 2 + 1 + 11 + 2 + 5 = 32
// characters, leaving one blank before the time.
TEST(ComposeResultLine, StartsTheTimeInColumn34EvenAfterTheLongestDatePart) {
  const ShortString timeText = TimeOfDayText(23, 59);
  const ShortString line =
      ComposeResultLine(CalendarDate{65535, 9, 27}, CalendarDate{65535, 9, 27}, timeText);
  EXPECT_EQ(line.substr(0, 33), U"Παρασκευή, 27 Σεπτεμβρίου, 65535 ");
  EXPECT_EQ(line.substr(33, 10), timeText);
}

struct TimeCase {
  std::uint16_t hour;
  std::uint16_t minute;
  const char32_t* text;
};
// Hours 0 and 12 both show as 12 and differ only in the marker; 13 is the first hour to have 12
// taken off. Hours are padded with a blank, minutes with a zero.
constexpr TimeCase kTimeCases[] = {
    {0, 0, U"12:00 π.μ."},   {0, 5, U"12:05 π.μ."},   {1, 0, U" 1:00 π.μ."},
    {9, 7, U" 9:07 π.μ."},   {11, 59, U"11:59 π.μ."}, {12, 0, U"12:00 μ.μ."},
    {12, 59, U"12:59 μ.μ."}, {13, 0, U" 1:00 μ.μ."},  {18, 17, U" 6:17 μ.μ."},
    {23, 59, U"11:59 μ.μ."},
};

TEST(TimeOfDayText, WritesTwelveHourTimeInTenCharacters) {
  for (const TimeCase& c : kTimeCases) {
    SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute);
    const ShortString text = TimeOfDayText(c.hour, c.minute);
    EXPECT_EQ(text, c.text);
    // ComposeResultLine appends the time text unpadded, so another length would shift every column
    // after it.
    EXPECT_EQ(text.size(), 10u);
  }
}

}  // namespace
}  // namespace krono
