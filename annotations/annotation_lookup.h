#pragma once

#include <string>

#include "annotations/date_text.h"
#include "calendar/calendar_date.h"
#include "support/console_channel.h"

namespace krono {

// The comment of the built-in note that marks Orthodox Easter.
inline constexpr char32_t kEasterComment[] = U"ΠΑΣΧΑ Ορθόδοξων Χριστιανών";

// What one lookup matches the notes against.
struct AnnotationQuery {
  DateText TargetDateText;
  DateText ReferenceDateText;
  CalendarDate TargetDate;  // fills the parts a note's date leaves out
  bool YearOmitted = false;  // match on day and month alone
};

// Writes on standard output every note of the file at `annotationPath` whose date matches
// the query, the built-in Easter note of the target's year first: a marker (" ► " when the
// note's date lies after the reference date, " ▼ " on it, " ◄ " before it), the distance
// in brackets ("[64. 0. 0] ") and the comment, cut so that the line stays below the
// screen width. `annotationFileInUse` becomes whether the file could be opened; the Easter
// note is looked at either way. A read or write failure ends the run with the run-time
// failure report.
void ShowAnnotations(const std::string& annotationPath, bool& annotationFileInUse,
                     const AnnotationQuery& query, RunOutputs& outputs);

}  // namespace krono
