// SPDX-License-Identifier: GPL-3.0-or-later
#include "annotations/reference_lookup.h"

#include <cstddef>
#include <cstdint>
#include <memory>

#include "annotations/date_text.h"
#include "annotations/note_line.h"
#include "calendar/calendar_difference.h"
#include "calendar/easter.h"
#include "support/numbers.h"
#include "support/short_text.h"
#include "support/text_encoding.h"
#include "support/text_input.h"

namespace krono {
namespace {

// Day, "/", month and "/": the part of a DateText that names a day of any year. Six
// characters rather than five, so that a month of three digits ("1.100") cannot pass for
// the first digits of a real month (" 1/10").
constexpr std::size_t kDayAndMonthLength = 6;

bool NoteDateMatches(const DateText& noteDate, const DateText& target, bool yearOmitted) {
  if (noteDate.empty()) return false;
  if (yearOmitted) return noteDate.compare(0, kDayAndMonthLength, target, 0, kDayAndMonthLength) == 0;
  return noteDate == target;
}

// The Easter note of the year as a line of the file: "5/05/02024 ΠΑΣΧΑ ...". The year is
// written with five digits, so that it is taken as written, never widened.
ShortString EasterLineOf(std::uint16_t year) {
  const CalendarDate date = OrthodoxEasterOf(year);
  ShortString yearText = FormatNumber(date.Year, 0);
  yearText.insert(0, 5 - yearText.size(), U'0');
  ShortString line = FormatNumber(date.Day, 0) + U'/' + (date.Month < 10 ? U"0" : U"") +
                     FormatNumber(date.Month, 0) + U'/' + yearText + U' ';
  return JoinText(line, kEasterComment);
}

// A note line is a date field, a separator (the first TAB, else the first blank) and a
// comment; a line with neither has no date field and is all comment. An empty line and
// one whose first character is ";" are not notes.
void ShowNoteLine(const ShortString& line, const AnnotationQuery& query, const DateText& target,
                  RunOutputs& outputs) {
  if (line.empty() || line.front() == U';') return;
  std::size_t separator = line.find(U'\t');
  if (separator == ShortString::npos) separator = line.find(U' ');
  ShortString dateField;
  ShortString comment = line;
  if (separator != ShortString::npos) {
    dateField = line.substr(0, separator);
    comment = TrimLeft(line.substr(separator + 1));
  }
  MaskControlCharacters(comment);

  const DateText noteText = NormaliseDateText(dateField, query.Target);
  if (!NoteDateMatches(noteText, target, query.YearOmitted)) return;
  const CalendarDate noteDate = DateOfDateText(noteText);
  const CalendarDistance distance = CalendarDifference(query.Reference, noteDate);
  const ShortString prefix =
      JoinText(JoinText(U"[", CollapseSpaces(FormatDifference(distance.Years, distance.Months, distance.Days))),
               U"] ");
  const std::int32_t room = CommentRoom(outputs.Terminal.ScreenColumns, static_cast<std::int32_t>(prefix.size()));
  ShortString shown = JoinText(ShortString{U' ', MarkerSignOf(query.Reference, noteDate), U' '}, prefix);
  if (room > 0) shown = JoinText(shown, CopyText(comment, 1, static_cast<std::int16_t>(room)));
  WriteOutputLine(outputs, shown);
}

}  // namespace

void ShowAnnotationsLineByLine(const std::string& annotationPath, bool& annotationFileInUse,
                               const AnnotationQuery& query, RunOutputs& outputs) {
  // The reader's buffer is large; it lives only for this call, and the file closes with it,
  // so every call reads the file from its first line.
  const auto input = std::make_unique_for_overwrite<TextInputFile>();
  annotationFileInUse = OpenTextInput(*input, annotationPath);
  const DateText target = DateTextOf(query.Target);
  ShowNoteLine(EasterLineOf(query.Target.Year), query, target, outputs);
  if (!annotationFileInUse) return;
  while (!AtTextEnd(*input)) ShowNoteLine(ReadTextLine(*input), query, target, outputs);
}

}  // namespace krono
