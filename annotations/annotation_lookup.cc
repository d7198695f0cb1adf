#include "annotations/annotation_lookup.h"

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "calendar/calendar_difference.h"
#include "calendar/easter.h"
#include "support/text_encoding.h"
#include "support/text_input.h"
#include "support/text_utilities.h"
#include "support/value_conversions.h"

namespace krono {
namespace {

// Day, "/", month and "/": the part of a DateText that names a day of any year. Six
// characters rather than five, so that a month of three digits ("1.100") cannot pass for
// the first digits of a real month (" 1/10").
constexpr std::size_t kDayAndMonthLength = 6;

bool NoteDateMatches(const DateText& noteDate, const AnnotationQuery& query) {
  if (noteDate.empty()) {
    return false;
  }
  if (query.YearOmitted) {
    return noteDate.compare(0, kDayAndMonthLength, query.TargetDateText, 0, kDayAndMonthLength) ==
           0;
  }
  return noteDate == query.TargetDateText;
}

// " ► " when the note's date lies after the reference date, " ▼ " on it, " ◄ " before it.
ShortString MarkerOf(const CalendarDate& reference, const CalendarDate& noteDate) {
  const auto referenceFields = std::tie(reference.Year, reference.Month, reference.Day);
  const auto noteFields = std::tie(noteDate.Year, noteDate.Month, noteDate.Day);
  char32_t sign = kMarkerOn;
  if (referenceFields < noteFields) {
    sign = kMarkerAfter;
  } else if (noteFields < referenceFields) {
    sign = kMarkerBefore;
  }
  return ShortString{U' ', sign, U' '};
}

// A note line is a date field, a separator (the first TAB, else the first blank) and a
// comment; a line with neither has no date field and is all comment. An empty line and
// one whose first character is ";" are not notes.
void ShowNoteLine(const ShortString& line, const CalendarDate& reference,
                  const AnnotationQuery& query, RunOutputs& outputs) {
  if (line.empty() || line.front() == U';') {
    return;
  }
  std::size_t separator = line.find(U'\t');
  if (separator == ShortString::npos) {
    separator = line.find(U' ');
  }
  ShortString dateField;
  ShortString comment = line;
  if (separator != ShortString::npos) {
    dateField = line.substr(0, separator);
    comment = TrimLeft(line.substr(separator + 1));
  }

  const DateText noteText = NormaliseDateText(dateField, query.TargetDate);
  if (!NoteDateMatches(noteText, query)) {
    return;
  }
  const CalendarDate noteDate = DateOfDateText(noteText);
  std::int32_t years = 0;
  std::int16_t months = 0;
  std::int16_t days = 0;
  CalendarDifference(reference.Year, reference.Month, reference.Day, noteDate.Year, noteDate.Month,
                     noteDate.Day, years, months, days);
  const ShortString prefix =
      JoinText(JoinText(U"[", CollapseSpaces(FormatDifference(years, months, days))), U"] ");

  // The marker's three characters and the one column kept free at the right edge, so that
  // the line never reaches the last column and wraps.
  const std::int32_t room =
      std::int32_t{outputs.Terminal.ScreenColumns} - static_cast<std::int32_t>(prefix.size()) - 4;
  ShortString shown = JoinText(MarkerOf(reference, noteDate), prefix);
  if (room > 0) {
    shown = JoinText(shown, CopyText(comment, 1, static_cast<std::int16_t>(room)));
  }
  WriteOutputLine(outputs, shown);
}

}  // namespace

void ShowAnnotations(const std::string& annotationPath, bool& annotationFileInUse,
                     const AnnotationQuery& query, RunOutputs& outputs) {
  // The reader's buffer is large; it lives only for this call, and the file closes with it,
  // so every call reads the file from its first line.
  const auto input = std::make_unique<TextInputFile>();
  annotationFileInUse = OpenTextInput(*input, annotationPath, outputs);

  const CalendarDate reference = DateOfDateText(query.ReferenceDateText);
  const std::uint16_t targetYear = DateOfDateText(query.TargetDateText).Year;
  const ShortString easterLine =
      JoinText(JoinText(EasterDateText(targetYear), U" "), kEasterComment);
  ShowNoteLine(easterLine, reference, query, outputs);

  if (!annotationFileInUse) {
    return;
  }
  while (!AtTextEnd(*input, outputs)) {
    ShowNoteLine(ReadTextLine(*input, outputs), reference, query, outputs);
  }
}

}  // namespace krono
