// SPDX-License-Identifier: GPL-3.0-or-later
#include "annotations/note_rule.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "annotations/easter_word.h"
#include "calendar/day_number.h"
#include "calendar/easter.h"
#include "calendar/integer_wrap.h"

namespace krono {
namespace {

// The largest number a rule may hold; a longer run of digits puts the rule out of range.
constexpr std::uint64_t kLargestNumber = 2147483647;
constexpr std::int32_t kMinOffset = -500000;
constexpr std::int32_t kMaxOffset = 5000000;

// The word as it is read, and whether what was read so far makes it a rule.
struct RuleReader {
  std::u32string_view Text;
  std::size_t At = 0;
  bool HoldsMark = false;  // an Easter word, a "," or a ">"
  bool InRange = true;
};

bool AtEnd(const RuleReader& reader) { return reader.At == reader.Text.size(); }

bool Takes(RuleReader& reader, char32_t c) {
  if (AtEnd(reader) || reader.Text[reader.At] != c) return false;
  ++reader.At;
  return true;
}

bool TakesSeparator(RuleReader& reader) { return Takes(reader, U'.') || Takes(reader, U'/'); }

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// A run of at most `most` digits: its value, past kLargestNumber held there, and its length.
struct DigitRun {
  std::uint64_t Value = 0;
  std::size_t Count = 0;
};
DigitRun TakeDigits(RuleReader& reader, std::size_t most) {
  DigitRun run;
  while (run.Count < most && !AtEnd(reader) && IsDigit(reader.Text[reader.At])) {
    run.Value = std::min<std::uint64_t>(run.Value * 10 + (reader.Text[reader.At] - U'0'), kLargestNumber + 1);
    ++run.Count;
    ++reader.At;
  }
  return run;
}

constexpr std::size_t kAnyCount = 0xFFFF;

// "." or "/" and the digits of a year, when both are there; nothing is taken otherwise.
void TakeYear(RuleReader& reader, RulePart& part) {
  const std::size_t start = reader.At;
  if (!TakesSeparator(reader)) return;
  const DigitRun year = TakeDigits(reader, kAnyCount);
  if (year.Count == 0) {
    reader.At = start;
    return;
  }
  part.YearGiven = true;
  part.YearDigits = static_cast<std::uint8_t>(std::min<std::size_t>(year.Count, 3));
  part.Year = static_cast<std::int32_t>(std::min<std::uint64_t>(year.Value, kLargestNumber));
  if (year.Value > kLargestNumber) reader.InRange = false;
}

// date = 1-2 digits sep 1-2 digits [sep digits] [sep]
bool TakeDate(RuleReader& reader, RulePart& part) {
  const DigitRun day = TakeDigits(reader, 2);
  if (day.Count == 0 || !TakesSeparator(reader)) return false;
  const DigitRun month = TakeDigits(reader, 2);
  if (month.Count == 0) return false;
  part.Day = static_cast<std::uint8_t>(day.Value);
  part.Month = static_cast<std::uint8_t>(month.Value);
  if (part.Day < 1 || part.Day > 31 || part.Month < 1 || part.Month > 12) reader.InRange = false;
  TakeYear(reader, part);
  static_cast<void>(TakesSeparator(reader));  // a separator may end the date
  return true;
}

// easter = Easter word [ [+|-] digits ] [sep digits]
bool TakeEaster(RuleReader& reader, RulePart& part) {
  const std::size_t word = EasterWordLength(reader.Text.substr(reader.At));
  if (word == 0) return false;
  reader.At += word;
  reader.HoldsMark = true;
  part.FromEaster = true;
  const bool negative = Takes(reader, U'-');
  const bool sign = negative || Takes(reader, U'+');
  const DigitRun offset = TakeDigits(reader, kAnyCount);
  if (sign && offset.Count == 0) return false;
  const std::int64_t value = negative ? -static_cast<std::int64_t>(offset.Value) : static_cast<std::int64_t>(offset.Value);
  if (value < kMinOffset || value > kMaxOffset) reader.InRange = false;
  part.Offset = static_cast<std::int32_t>(std::clamp<std::int64_t>(value, kMinOffset, kMaxOffset));
  TakeYear(reader, part);
  return true;
}

// snap = "," [+|-] 1-7 [sep times]
bool TakeSnap(RuleReader& reader, RulePart& part) {
  if (!Takes(reader, U',')) return true;
  reader.HoldsMark = true;
  part.Snap.Direction = Takes(reader, U'-')   ? WeekdayDirection::OnOrBefore
                        : Takes(reader, U'+') ? WeekdayDirection::OnOrAfter
                                              : WeekdayDirection::Nearest;
  if (AtEnd(reader) || reader.Text[reader.At] < U'1' || reader.Text[reader.At] > U'7') return false;
  part.Snap.Weekday = static_cast<std::uint16_t>(reader.Text[reader.At] - U'0');
  ++reader.At;
  const std::size_t beforeTimes = reader.At;
  if (TakesSeparator(reader)) {
    const DigitRun times = TakeDigits(reader, kAnyCount);
    if (times.Count == 0) {
      reader.At = beforeTimes;
      return true;
    }
    if (times.Value > static_cast<std::uint64_t>(kMaxSnapTimes)) reader.InRange = false;
    part.Snap.Times = static_cast<std::int32_t>(std::min<std::uint64_t>(times.Value, kMaxSnapTimes));
  }
  return true;
}

bool TakePart(RuleReader& reader, RulePart& part) {
  if (!TakeEaster(reader, part) && !TakeDate(reader, part)) return false;
  return TakeSnap(reader, part);
}

// The year a part is counted in for a target in `targetYear`.
std::uint16_t YearOfPart(const RulePart& part, std::uint16_t targetYear) {
  if (!part.YearGiven) return targetYear;
  if (part.YearDigits == 1) return LowSixteenBits(WidenedYear(part.Year, 10, targetYear));
  if (part.YearDigits == 2) return LowSixteenBits(WidenedYear(part.Year, 100, targetYear));
  return LowSixteenBits(part.Year);
}

bool PartDayOf(const RulePart& part, std::uint16_t targetYear, DayNumber& day) {
  const std::uint16_t year = YearOfPart(part, targetYear);
  if (part.FromEaster) {
    day = OrthodoxEasterDayOf(year) + part.Offset;  // both bounded: far inside 32 bits
  } else {
    if (part.Day > DaysInMonth(part.Month, year)) return false;
    day = DayNumberOf(CalendarDate{year, part.Month, part.Day});
  }
  if (part.Snap.Weekday != 0) day = DayNumberOf(SnapToWeekday(DateOfDayNumber(day), part.Snap));
  return true;
}

}  // namespace

bool ReadNoteRule(std::u32string_view word, NoteRule& rule) {
  rule = NoteRule();
  RuleReader reader{word};
  if (!TakePart(reader, rule.Parts[0])) return false;
  rule.PartCount = 1;
  if (Takes(reader, U'>')) {
    reader.HoldsMark = true;
    if (!TakePart(reader, rule.Parts[1])) return false;
    rule.PartCount = 2;
  }
  if (!AtEnd(reader) || !reader.HoldsMark) return false;
  rule.InRange = reader.InRange;
  return true;
}

bool ReadNoteRule(std::string_view word, TextEncoding encoding, NoteRule& rule) {
  const std::u32string characters = encoding == TextEncoding::Utf8 ? DecodeUtf8(word) : DecodeCodePage737(word);
  return ReadNoteRule(characters, rule);
}

bool RuleDayOf(const NoteRule& rule, std::uint16_t targetYear, NoteDay& day) {
  if (!rule.InRange) return false;
  DayNumber named = 0;
  if (!PartDayOf(rule.Parts[0], targetYear, named)) return false;
  if (rule.PartCount == 2) {
    DayNumber other = 0;
    if (!PartDayOf(rule.Parts[1], targetYear, other)) return false;
    named = std::max(named, other);
  }
  const CalendarDate date = DateOfDayNumber(named);
  day = NoteDay{AsSigned16(date.Day), AsSigned16(date.Month), AsSigned16(date.Year)};
  return true;
}

bool NoteDayOfLine(std::string_view line, const LineParts& parts, TextEncoding encoding, const CalendarDate& target,
                   NoteDay& day) {
  NoteRule rule;
  if (parts.MaybeRule && ReadNoteRule(line.substr(parts.WordStart, parts.WordEnd - parts.WordStart), encoding, rule)) {
    return RuleDayOf(rule, target.Year, day);
  }
  if (!parts.Date.Valid) return false;
  day = DayOf(parts.Date, target);
  return true;
}

}  // namespace krono
