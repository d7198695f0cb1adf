// SPDX-License-Identifier: GPL-3.0-or-later
#include "driver/argument_parser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/fixtures.h"

namespace krono {
namespace {

// Arguments are parsed one at a time against a fixed clock date, and the resulting state or the
// end of the run is compared with tables. Parse turns the RunEnd exception into a plain outcome,
// so that accepted arguments, problem reports and the help screen can all be checked the same way.
// A DriverState lives on across calls when a test needs to see what one argument leaves for the
// next. This clock date lies 7 days after Orthodox Easter 2024, which is why a bare Easter word
// gives the offset -7.
constexpr CalendarDate kClock{2024, 5, 12};

// The outcome of one argument: whether the run ended, and what it wrote.
struct ParseOutcome {
  bool ended = false;
  // Stays -1 when parsing returns normally, so it cannot be taken for the statuses 0 and 2 that
  // the tests expect.
  int status = -1;
  std::string standardOutput;
  std::string console;
};

// Clock and reference start as the same day, so until an argument sets a reference, day offsets
// count from the clock date.
DriverState StateAt(const CalendarDate& clock) {
  DriverState state;
  state.ClockDate = clock;
  state.ReferenceDate = clock;
  return state;
}

// Catches RunEnd alone; any other exception goes on to the test framework. The caller's state is
// changed in place, and the outputs are copied after the try block, so text written before the run
// ended is kept.
ParseOutcome Parse(const ShortString& argument, DriverState& state) {
  ParseOutcome outcome;
  CapturedOutputs captured;
  try {
    ParseArgument(argument, state, captured.Outputs);
  } catch (const RunEnd& end) {
    outcome.ended = true;
    outcome.status = end.ExitStatus;
  }
  outcome.standardOutput = captured.StandardOutput;
  outcome.console = captured.Console;
  return outcome;
}

struct FieldCase {
  const char32_t* argument;
  // Days from the reference as it stands after parsing, hence 0 for a date marked "@" or "!".
  std::int32_t dayOffset;
  bool yearOmitted;
  bool setsReference;
  bool lineSuppressed;
  std::uint16_t snapWeekday;
  WeekdayDirection snapDirection;
  std::int32_t snapTimes;
  CalendarDate reference;
};

constexpr std::int32_t kEarlierOffset = 17;  // what the argument before left behind
constexpr auto kNearest = WeekdayDirection::Nearest;

// Offsets are plain day differences from 12 May 2024: "1/" is 1 May, -11, and "//8" is 12 May
// 2028, 4 * 365 + 1 = 1461. A weekday suffix is only recorded, so "1.1.2000,1" keeps the -8898 of
// the bare date. The limit of -500000 applies to the Easter offset alone, not to the sum, which
// may reach -500007.
const FieldCase kFieldCases[] = {
    {U"", kEarlierOffset, true, false, false, 0, kNearest, 0, kClock},
    {U"5", 5, true, false, false, 0, kNearest, 0, kClock},
    {U"+5", 5, true, false, false, 0, kNearest, 0, kClock},
    {U"-500000", -500000, true, false, false, 0, kNearest, 0, kClock},
    {U"5000000", 5000000, true, false, false, 0, kNearest, 0, kClock},
    {U".", 0, true, false, false, 0, kNearest, 0, kClock},
    {U"//8", 1461, false, false, false, 0, kNearest, 0, kClock},
    {U"1/", -11, true, false, false, 0, kNearest, 0, kClock},
    {U"1.1.2000", -8898, false, false, false, 0, kNearest, 0, kClock},
    {U"31.4.1997", -9873, false, false, false, 0, kNearest, 0, kClock},  // 1 May 1997
    {U"@1.1.2000", 0, false, true, false, 0, kNearest, 0, {2000, 1, 1}},
    {U"!1/1/2000", 0, false, true, true, 0, kNearest, 0, {2000, 1, 1}},
    {U"!5.", 0, true, true, true, 0, kNearest, 0, {2024, 5, 5}},
    // A reference past its month's end is kept as the day it counts to.
    {U"@31.2.2001", 0, false, true, false, 0, kNearest, 0, {2001, 3, 3}},
    {U"1.1.2000,1", -8898, false, false, false, 1, kNearest, 0, kClock},
    {U",-2", kEarlierOffset, true, false, false, 2, WeekdayDirection::OnOrBefore, 0, kClock},
    {U"1.,+7.3", -11, true, false, false, 7, WeekdayDirection::OnOrAfter, 3, kClock},
    {U",7/4680", kEarlierOffset, true, false, false, 7, kNearest, 4680, kClock},
    {U",1.-4680", kEarlierOffset, true, false, false, 1, kNearest, -4680, kClock},
    // Days counted from Orthodox Easter, 5 May in 2024: with no year named, notes match on
    // day and month as for a date without its year.
    {U"Π", -7, true, false, false, 0, kNearest, 0, kClock},
    {U"π-48", -55, true, false, false, 0, kNearest, 0, kClock},  // Clean Monday, 18 March
    {U"Πάσχα+49/2030", 2226, false, false, false, 0, kNearest, 0, kClock},  // 16 June 2030
    {U"ΠΑΣΧΑ/30", 2177, false, false, false, 0, kNearest, 0, kClock},  // widened as a date's year
    {U"Π$10", 9, true, false, false, 0, kNearest, 0, kClock},
    {U"Π/", -7, true, false, false, 0, kNearest, 0, kClock},
    {U"Π-500000", -500007, true, false, false, 0, kNearest, 0, kClock},
    {U"Π,2", -7, true, false, false, 2, kNearest, 0, kClock},
    {U"@Π", 0, true, true, false, 0, kNearest, 0, {2024, 5, 5}},
    {U"!πασχα+1/25", 0, false, true, true, 0, kNearest, 0, {2025, 4, 21}},
};

TEST(ParseArgument, ReadsEachFormIntoTheState) {
  for (const FieldCase& c : kFieldCases) {
    SCOPED_TRACE(testing::Message()
                 << "argument " << testing::PrintToString(ShortString(c.argument)));
    DriverState state = StateAt(kClock);
    state.DayOffset = kEarlierOffset;
    const ParseOutcome outcome = Parse(c.argument, state);
    ASSERT_FALSE(outcome.ended) << outcome.console;
    EXPECT_EQ(state.DayOffset, c.dayOffset);
    EXPECT_EQ(state.YearOmitted, c.yearOmitted);
    EXPECT_EQ(state.SetsReference, c.setsReference);
    EXPECT_EQ(state.LineSuppressed, c.lineSuppressed);
    EXPECT_EQ(state.Snap.Weekday, c.snapWeekday);
    // With weekday 0 SnapToWeekday returns the date before it looks at direction or times, so they
    // are compared only when a move is asked for.
    if (c.snapWeekday != 0) {
      EXPECT_EQ(state.Snap.Direction, c.snapDirection);
      EXPECT_EQ(state.Snap.Times, c.snapTimes);
    }
    EXPECT_EQ(state.ReferenceDate, c.reference);
    EXPECT_EQ(outcome.console, "");
  }
}

// The first argument sets the reference, the suppression and a suffix. The second must clear the
// last two, while its 10 days count from the 1 January 2000 left by the first.
TEST(ParseArgument, SetsThePerArgumentFieldsAfreshButKeepsTheReference) {
  DriverState state = StateAt(kClock);
  ASSERT_FALSE(Parse(U"!1.1.2000,1.3", state).ended);
  ASSERT_FALSE(Parse(U"10", state).ended);
  EXPECT_EQ(state.DayOffset, 10);
  EXPECT_FALSE(state.LineSuppressed);
  EXPECT_FALSE(state.SetsReference);
  EXPECT_EQ(state.Snap.Weekday, 0);
  EXPECT_EQ(state.ReferenceDate, (CalendarDate{2000, 1, 1}));
}

struct ShortYearCase {
  std::uint16_t clockYear;
  const char32_t* yearText;
  std::uint16_t year;
};
// The number of characters decides as well as the value: "05" is widened to 2005, but "024" stays
// 24, and "-5" is two characters yet below 0, so it becomes 65536 - 5 = 65531. Years equally far
// from the clock are pinned too: "9" in 2024 gives 2019, "2" in 1997 gives 2002.
constexpr ShortYearCase kShortYearCases[] = {
    {2024, U"8", 2028},    {2024, U"9", 2019},   {2024, U"4", 2024},  {2024, U"0", 2020},
    {2024, U"73", 2073},   {2024, U"74", 1974},  {2024, U"24", 2024}, {1997, U"7", 1997},
    {1997, U"3", 1993},    {1997, U"2", 2002},   {1997, U"48", 1948}, {1997, U"47", 2047},
    {1997, U"05", 2005},   {1997, U"197", 197},  {1997, U"000", 0},   {1997, U"024", 24},
    {1997, U"2040", 2040}, {1997, U"-5", 65531},  // no range: the low 16 bits stay
};

TEST(ParseArgument, CompletesShortYearsAroundTheClockYear) {
  for (const ShortYearCase& c : kShortYearCases) {
    SCOPED_TRACE(testing::Message()
                 << c.clockYear << " " << testing::PrintToString(ShortString(c.yearText)));
    DriverState state = StateAt(CalendarDate{c.clockYear, 6, 1});
    // A reference far from the clock shows that the completion never measures from it.
    state.ReferenceDate = CalendarDate{1900, 1, 1};
    // The "@" stores the typed date as the reference, so the completed year can be read straight
    // from the state instead of being worked out from a day offset.
    ASSERT_FALSE(Parse(ShortString(U"@1.1.") + c.yearText, state).ended);
    EXPECT_EQ(state.ReferenceDate, (CalendarDate{c.year, 1, 1}));
  }
}

struct ProblemCase {
  const char32_t* argument;
  // Without the heading and the line end, which the test adds.
  const char* message;  // as written on the console
};

// In the order in which the parser tests; each row that breaks two rules shows the first.
const ProblemCase kProblemCases[] = {
    {U",1/x", "Ακυρος πολλαπλασιαστής ημέρας."},
    {U",x/", "Ακυρος πολλαπλασιαστής ημέρας."},
    {U",x/4681", "Ο μέγιστος πολλαπλασιαστής ημέρας είναι το 4680"},
    {U",1.-4681", "Ο μέγιστος πολλαπλασιαστής ημέρας είναι το 4680"},
    {U",1.-2147483647", "Ο μέγιστος πολλαπλασιαστής ημέρας είναι το 4680"},
    {U",", "Ακυρος αριθμός ημέρας. Πρέπει να είναι από 1 (Κυριακή) ως 7 (Σάββατο)"},
    {U"x/x,0", "Ακυρος αριθμός ημέρας. Πρέπει να είναι από 1 (Κυριακή) ως 7 (Σάββατο)"},
    {U"1,8", "Ακυρος αριθμός ημέρας. Πρέπει να είναι από 1 (Κυριακή) ως 7 (Σάββατο)"},
    {U"1,-", "Ακυρος αριθμός ημέρας. Πρέπει να είναι από 1 (Κυριακή) ως 7 (Σάββατο)"},
    {U"1,x.2", "Ακυρος αριθμός ημέρας. Πρέπει να είναι από 1 (Κυριακή) ως 7 (Σάββατο)"},
    {U"h,9", "Ακυρος αριθμός ημέρας. Πρέπει να είναι από 1 (Κυριακή) ως 7 (Σάββατο)"},
    {U"x/x", "Δεν δώσατε αριθμό για ημέρα"},
    {U"0/x", "Ακυρη ημέρα"},
    {U"32.1", "Ακυρη ημέρα"},
    {U"65537.1", "Ακυρη ημέρα"},
    {U"1/x/x", "Δεν δώσατε αριθμό για μήνα"},
    {U"/?", "Δεν δώσατε αριθμό για μήνα"},
    {U"1.0.x", "Ακυρος μήνας"},
    {U"1.13", "Ακυρος μήνας"},
    {U"1.1.x", "Δεν δώσατε αριθμό για έτος"},
    {U"1/2/3/4", "Δεν δώσατε αριθμό για έτος"},
    {U"-", "Ακυρος αριθμός -"},
    {U"-h", "Ακυρος αριθμός -h"},
    {U"12α", "Ακυρος αριθμός 12α"},
    {U"5000001", "Πολύ μικρός ή πολύ μεγάλος αριθμός"},
    {U"-500001", "Πολύ μικρός ή πολύ μεγάλος αριθμός"},
    // The Easter form: a bad offset echoes the main part as typed, "." and "@" included.
    {U"Π,9", "Ακυρος αριθμός ημέρας. Πρέπει να είναι από 1 (Κυριακή) ως 7 (Σάββατο)"},
    {U"Πάρτι", "Ακυρος αριθμός Πάρτι"},
    {U"Παρασκευή", "Ακυρος αριθμός Παρασκευή"},
    {U"@Π+x.2030", "Ακυρος αριθμός @Π+x.2030"},
    {U"Π+x.y,1", "Ακυρος αριθμός Π+x.y"},
    {U"Π+5000001.x", "Πολύ μικρός ή πολύ μεγάλος αριθμός"},
    {U"Π-500001", "Πολύ μικρός ή πολύ μεγάλος αριθμός"},
    {U"Π.x", "Δεν δώσατε αριθμό για έτος"},
    {U"Π.2030.1", "Δεν δώσατε αριθμό για έτος"},
};

// The suffix is tested before the main part, and its times before its weekday: ",x/4681" reports
// the times. In a date the day comes before the month, so "0/x" reports the day. "65537.1" must
// fail too: cut to 16 bits first, its day would pass as 1.
TEST(ParseArgument, ReportsEachProblemInTheOrderOfItsTests) {
  for (const ProblemCase& c : kProblemCases) {
    SCOPED_TRACE(testing::Message()
                 << "argument " << testing::PrintToString(ShortString(c.argument)));
    DriverState state = StateAt(kClock);
    const ParseOutcome outcome = Parse(c.argument, state);
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.console, std::string("ΠΡΟΒΛΗΜΑ: ") + c.message + "\n");
    EXPECT_EQ(outcome.standardOutput, "");
  }
}

// A mark without a "/" or an Easter word makes no date, so "@5" lands here, as does "x,1", whose
// suffix is valid. A leading sign would instead count as a number attempt: "-h" is a problem with
// status 2, "h" is not.
TEST(ParseArgument, ShowsTheHelpScreenForWhatIsNeitherADateNorANumber) {
  for (const char32_t* argument : {U"?", U"h", U"setup", U"@5", U"!5", U"x,1", U"$10", U"Ρ", U"α", U"P"}) {
    SCOPED_TRACE(testing::PrintToString(ShortString(argument)));
    DriverState state = StateAt(kClock);
    const ParseOutcome outcome = Parse(argument, state);
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.status, 0);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // opening of the screen and leaves the rest of its text free to change.
    EXPECT_EQ(outcome.console.rfind("\nKRONO ", 0), 0u) << outcome.console;
    EXPECT_EQ(outcome.standardOutput, "");
  }
}

}  // namespace
}  // namespace krono
