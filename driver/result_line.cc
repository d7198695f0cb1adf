// SPDX-License-Identifier: GPL-3.0-or-later
#include "driver/result_line.h"

#include <cstdint>

#include "annotations/date_text.h"
#include "calendar/calendar_difference.h"
#include "calendar/day_number.h"
#include "calendar/weekday.h"
#include "support/numbers.h"

namespace krono {
namespace {

// The date part is filled to this width so that the time always starts in column 34; the
// longest date part (a Friday in September of a five-digit year) has 32 characters.
constexpr std::int16_t kDatePartWidth = 33;

}  // namespace

const std::array<std::u32string_view, 7> kDayNames = {U"Κυριακή", U"Δευτέρα",   U"Τρίτη",  U"Τετάρτη",
                                                  U"Πέμπτη",  U"Παρασκευή", U"Σάββατο"};

// May is written with a diaeresis and no accent, as the program always showed it.
const std::array<std::u32string_view, 13> kMonthNames = {
    U"",        U"Ιανουαρίου", U"Φεβρουαρίου", U"Μαρτίου",   U"Απριλίου",  U"Μαϊου",     U"Ιουνίου",
    U"Ιουλίου", U"Αυγούστου",  U"Σεπτεμβρίου", U"Οκτωβρίου", U"Νοεμβρίου", U"Δεκεμβρίου"};

ShortString ComposeResultLine(const CalendarDate& target, const CalendarDate& reference,
                              const ShortString& timeText) {
  const std::uint16_t weekday = WeekdayOf(target);  // [0, 6]
  const std::uint16_t month = target.Month <= 12 ? target.Month : std::uint16_t{0};

  // Made in one piece, numbers included: a year overview makes hundreds of these lines.
  ShortString line;
  line.reserve(96);
  line += kDayNames[weekday];
  line += U", ";
  AppendNumber(line, target.Day, 0);
  line += U' ';
  line += kMonthNames[month];
  line += U", ";
  AppendNumber(line, target.Year, 0);
  line.resize(static_cast<std::size_t>(kDatePartWidth), U' ');  // cut or filled to its width

  const DayNumber targetNumber = DayNumberOf(target);
  // Counted from 1 January rather than from 31 December of the year before, which the year 0
  // has not got.
  const auto dayOfYear =
      static_cast<std::uint16_t>(targetNumber - DayNumberOf(CalendarDate{target.Year, 1, 1}) + 1);  // [1, 366]
  const auto daysToYearEnd =
      static_cast<std::uint16_t>(DayNumberOf(CalendarDate{target.Year, 12, 31}) - targetNumber);  // [0, 365]
  const auto weekNumber = static_cast<std::uint16_t>((dayOfYear - 1) / 7 + 1);      // [1, 53]
  const std::int32_t daysFromReference = targetNumber - DayNumberOf(reference);

  const CalendarDistance distance = CalendarDifference(target, reference);

  line += timeText;
  line += U"  ";
  AppendNumber(line, dayOfYear, 3);
  line += U'-';
  AppendNumber(line, daysToYearEnd, 3);
  line += U" [";
  AppendNumber(line, weekNumber, 2);
  line += U"] ";
  AppendNumber(line, daysFromReference, 8);
  AppendDifference(line, distance.Years, distance.Months, distance.Days);
  if (line.size() > static_cast<std::size_t>(kMaxTextLength)) line.resize(static_cast<std::size_t>(kMaxTextLength));
  return line;
}

ShortString TimeOfDayText(std::uint16_t hour, std::uint16_t minute) {
  const char32_t marker = hour > 11 ? U'μ' : U'π';
  std::int32_t shownHour = hour;  // [0, 23]
  if (shownHour > 12) shownHour -= 12;
  if (shownHour == 0) shownHour = 12;  // [1, 12]

  ShortString text = FormatNumber(shownHour, 2);
  text += U':';
  if (minute < 10) text += U'0';
  text += FormatNumber(minute, 0);
  text += U' ';
  text += marker;
  text += U".μ.";
  return text;
}

}  // namespace krono
