// SPDX-License-Identifier: GPL-3.0-or-later
#include "annotations/date_text.h"

#include <cstdint>
#include <string>

#include "calendar/integer_wrap.h"
#include "support/numbers.h"
#include "support/short_text.h"

namespace krono {
namespace {

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

}  // namespace

// Accepted input: any text. After blanks are collapsed, the date is what stands before the
// first TAB, or before the first blank when there is no TAB. Within it every run of digits
// is a number and every other character a separator; the first three parts (empty or not)
// are day, month and year, and anything after the year's separator is ignored:
//   date  = [digits] sep [digits] sep [digits] [sep anything]
// An empty part takes the target's value; a number beyond 32 bits fails the whole text.
DateText NormaliseDateText(const ShortString& text, const CalendarDate& targetDate) {
  std::u32string work = CollapseSpaces(text) + U' ';
  std::size_t cut = work.find(U'\t');
  if (cut == std::u32string::npos) {
    cut = work.find(U' ');
  }
  work.resize(cut);
  for (char32_t& c : work) {
    if (!IsDigit(c)) {
      c = U'.';
    }
  }
  // Not cut to 255 characters: the dots must follow even the longest run of digits, so that
  // such a run fails as a number instead of silently turning into a default.
  work += U"...";

  const std::uint16_t defaults[3] = {targetDate.Day, targetDate.Month, targetDate.Year};
  std::int16_t parts[3] = {0, 0, 0};
  std::size_t yearLength = 0;
  for (int index = 0; index < 3; ++index) {
    const std::size_t point = work.find(U'.');  // always found: three dots were appended
    ShortString part = work.substr(0, point);
    if (part.empty()) {
      part = FormatNumber(defaults[index], 0);
    }
    const ParsedNumber number = ParseNumber(part);
    if (number.ErrorPosition != 0) {
      return DateText();
    }
    parts[index] = AsSigned16(number.Value);
    yearLength = part.size();
    work.erase(0, point + 1);
  }

  std::int32_t year = parts[2];
  if (yearLength == 1) {
    year = WidenedYear(year, 10, targetDate.Year);
  } else if (yearLength == 2) {
    year = WidenedYear(year, 100, targetDate.Year);
  }
  return FormatNumber(parts[0], 2) + U'/' + FormatNumber(parts[1], 2) + U'/' +
         FormatNumber(AsSigned16(year), 5);
}

CalendarDate DateOfDateText(const DateText& text) {
  CalendarDate date;
  date.Day = LowSixteenBits(ParseNumber(CopyText(text, 1, 2)).Value);
  date.Month = LowSixteenBits(ParseNumber(CopyText(text, 4, 2)).Value);
  date.Year = LowSixteenBits(ParseNumber(CopyText(text, 7, 9)).Value);
  return date;
}

DateText DateTextOf(const CalendarDate& date) {
  DateText text;
  text.reserve(12);
  AssignDateText(text, date);
  return text;
}

void AssignDateText(DateText& text, const CalendarDate& date) {
  text.clear();
  AppendNumber(text, AsSigned16(date.Day), 2);
  text.push_back(U'/');
  AppendNumber(text, AsSigned16(date.Month), 2);
  text.push_back(U'/');
  AppendNumber(text, AsSigned16(date.Year), 5);
}

ShortString FormatDifference(std::int32_t years, std::int16_t months, std::int16_t days) {
  ShortString text;
  text.reserve(12);
  AppendDifference(text, years, months, days);
  return text;
}

void AppendDifference(ShortString& text, std::int32_t years, std::int16_t months, std::int16_t days) {
  // Magnitudes, never with a sign; widened first, since that of INT32_MIN has no int32 form.
  AppendNumber(text, years < 0 ? -std::int64_t{years} : std::int64_t{years}, 6);
  text.push_back(U'.');
  AppendNumber(text, months < 0 ? -std::int64_t{months} : std::int64_t{months}, 2);
  text.push_back(U'.');
  AppendNumber(text, days < 0 ? -std::int64_t{days} : std::int64_t{days}, 2);
}

}  // namespace krono
