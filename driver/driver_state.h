#pragma once

#include <cstdint>
#include <string>

#include "annotations/annotation_lookup.h"
#include "annotations/date_text.h"
#include "calendar/calendar_date.h"
#include "calendar/weekday.h"
#include "support/value_conversions.h"

namespace krono {

// The run's record, alive from start to exit. Only ReferenceDate, DayOffset,
// AnnotationFileInUse and the notes read carry over from one argument to the next; the rest
// is set anew.
struct DriverState {
  CalendarDate ClockDate;      // read once at start
  CalendarDate ReferenceDate;  // the clock date until an "@" or "!" date replaces it
  std::int32_t DayOffset = 0;  // days from ReferenceDate to the target before snapping
  ShortString TimeText;        // 10 characters, read once at start
  std::string AnnotationPath;  // resolved at start: a leading "$" is the program's directory
  bool AnnotationFileInUse = false;
  AnnotationNotes Notes;  // the annotation file as the run's first lookup read it

  CalendarDate TargetDate;
  DateText TargetDateText;
  DateText ReferenceDateText;

  bool SetsReference = false;   // the date began with "@" or "!"
  bool LineSuppressed = false;  // the date began with "!": no line, no notes
  bool YearOmitted = false;     // no year named: notes match on day and month
  std::uint16_t SnapWeekday = 0;  // 0 = none; 1 = Sunday .. 7 = Saturday
  WeekdayDirection SnapDirection = WeekdayDirection::Nearest;
  std::int32_t SnapTimes = 0;  // only its magnitude counts; at most 4680
};

}  // namespace krono
