#include "annotations/date_text.h"

#include <cstdint>
#include <string>

#include "support/integer_wrap.h"
#include "support/text_utilities.h"
#include "support/value_conversions.h"

namespace krono {
namespace {

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

}  // namespace

std::int32_t WidenedYear(std::int32_t lastDigits, std::int32_t span, std::uint16_t base) {
  const std::int32_t baseYear = base;                         // [0, 65535]
  std::int32_t year = span * (baseYear / span) + lastDigits;  // [0, 65634]
  if (year - baseYear >= span / 2) {
    year -= span;
  } else if (baseYear - year >= span / 2) {
    year += span;
  }
  return year;  // [-100, 65634]
}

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

ShortString PlainDateText(const CalendarDate& date, std::int16_t minimumYearDigits) {
  ShortString year = FormatNumber(date.Year, 0);
  if (static_cast<std::int32_t>(year.size()) < minimumYearDigits) {
    year.insert(0, static_cast<std::size_t>(minimumYearDigits) - year.size(), U'0');
  }
  return CappedText(FormatNumber(date.Day, 0) + U'/' + FormatNumber(date.Month, 0) + U'/' + year);
}

CalendarDate DateOfDateText(const DateText& text) {
  CalendarDate date;
  date.Day = LowSixteenBits(ParseNumber(CopyText(text, 1, 2)).Value);
  date.Month = LowSixteenBits(ParseNumber(CopyText(text, 4, 2)).Value);
  date.Year = LowSixteenBits(ParseNumber(CopyText(text, 7, 9)).Value);
  return date;
}

}  // namespace krono
