#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "annotations/date_text.h"
#include "calendar/calendar_date.h"
#include "support/console_channel.h"
#include "support/text_input.h"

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

// What the date field of a note says, whatever the target: each of day, month and year is
// a number given in the field, or left out and then taken from the target.
struct NoteDate {
  bool Valid = false;  // false when a number does not fit 32 bits: the note matches nothing
  bool DayGiven = false;
  bool MonthGiven = false;
  bool YearGiven = false;
  std::int16_t Day = 0;  // the low 16 bits of each number given
  std::int16_t Month = 0;
  std::int16_t Year = 0;
  std::uint8_t YearDigits = 0;  // a year of one or two digits is widened around the target's
};

// A note of the file as a run keeps it between lookups: eight bytes, its comment left in
// the file. Its day and month are those of the group it is filed in.
struct KeptNote {
  std::uint32_t CommentStart = 0;      // the comment's file position
  std::uint16_t CommentBytes : 14 = 0;  // of the comment's start that a line can ever show
  std::uint16_t YearForm : 2 = 0;       // 0 none given, 1 or 2 digits (widened), 3 as written
  std::int16_t Year = 0;
};
static_assert(sizeof(KeptNote) == 8);

// Twelve bytes a note, with the comments at hand on top: together with the program itself,
// this keeps a run below 2 MiB whatever the file's size.
inline constexpr std::size_t kMaxKeptNotes = 12288;
inline constexpr std::size_t kCommentStoreBytes = 128 * 1024;
inline constexpr std::uint16_t kNotAtHand = 0xFFFF;
inline constexpr std::uint16_t kDayGroups = 12 * 31;  // one for each day and month of a year

// The start of a note line as it is made for one lookup: marker and distance, which are the
// same for every note of the same year (all the notes a lookup shows share its day).
struct LineStart {
  bool Known = false;
  std::uint16_t Year = 0;
  std::uint8_t Length = 0;
  std::int32_t Room = 0;  // characters of the comment the line has room for
  std::array<char, 48> Bytes{};
};

// The notes of the annotation file as the first lookup of a run reads them, kept for the
// lookups after it, so that a run reads and takes apart the file once however many dates it
// shows. What is kept is bounded, whatever the size of the file: past kMaxKeptNotes notes
// the rest of the file is read again by every lookup, and at most kCommentStoreBytes of
// comments are at hand at a time, fetched from the file for a stretch of days at once.
struct AnnotationNotes {
  // False when the run makes one lookup: the file is then read through once for it alone,
  // and nothing is kept.
  bool KeepForLaterLookups = true;

  bool Read = false;  // the file was opened and read through
  std::string Path;
  std::uint8_t Columns = 0;  // the screen width and output encoding the kept cuts were made for
  OutputEncoding Output = OutputEncoding::Utf8;
  std::unique_ptr<TextInputFile> Input;  // the file, open for the whole run

  // Every note with both its day and month given sits in the group of that day (1 to 372);
  // group 0 holds the notes that leave out their day or month. Within a group, file order.
  std::vector<KeptNote> Notes;              // file order
  std::vector<std::uint16_t> ByGroup;       // indexes of Notes, group after group (their groups
                                            // in file order while the file is read)
  std::array<std::uint32_t, kDayGroups + 2> GroupStarts{};  // where each group begins in ByGroup
  std::vector<std::int16_t> LooseDays;      // of group 0, in its order; 0 = not given
  std::vector<std::int16_t> LooseMonths;
  std::int64_t TailStart = -1;  // where the notes that were not kept begin; -1 = none

  // The comments at hand: those of group 0, and of FetchedCount groups from FetchedFirst
  // on (after group 372 comes group 1 again).
  std::string Comments;
  // Of each of Notes: its place in Comments in pairs of bytes (a comment begins at an even
  // place), or kNotAtHand.
  std::vector<std::uint16_t> CommentAt;
  std::uint16_t FetchedFirst = 1;
  std::uint16_t FetchedCount = 0;

  // The Easter note of one year, the reference date of one text, and the line starts of
  // one lookup.
  bool EasterKnown = false;
  std::uint16_t EasterYear = 0;
  NoteDate EasterDate;
  std::string EasterComment;  // UTF-8
  DateText ReferenceText;
  CalendarDate Reference;
  std::array<std::string, 3> Markers;  // after, on and before, in the output's encoding
  std::array<LineStart, 16> LineStarts;
};

// Writes on standard output every note of the file at `annotationPath` whose date matches
// the query, the built-in Easter note of the target's year first: a marker (" ► " when the
// note's date lies after the reference date, " ▼ " on it, " ◄ " before it), the distance
// in brackets ("[64. 0. 0] ") and the comment, cut so that the line stays below the
// screen width. `annotationFileInUse` becomes whether the file could be opened; the Easter
// note is looked at either way. A read or write failure ends the run with the run-time
// failure report. The file is read at the first call with `notes` and kept there for the
// calls after it; a call after a failed open tries again.
void ShowAnnotations(AnnotationNotes& notes, const std::string& annotationPath,
                     bool& annotationFileInUse, const AnnotationQuery& query, RunOutputs& outputs);

// The same for one lookup alone: the file is read afresh.
void ShowAnnotations(const std::string& annotationPath, bool& annotationFileInUse,
                     const AnnotationQuery& query, RunOutputs& outputs);

// The same, reading the file line by line as characters and taking apart every line's date
// as text for this query alone. The other forms come to this for a query whose target text
// is not that of a real date; it is also the yardstick they are measured against.
void ShowAnnotationsLineByLine(const std::string& annotationPath, bool& annotationFileInUse,
                               const AnnotationQuery& query, RunOutputs& outputs);

// The date text the run makes for a target or reference date:
// NormaliseDateText(PlainDateText(date, digits), target) for any target and any minimum
// number of year digits, since all three parts are given and a short year is widened
// around itself. Made without the round through text.
[[nodiscard]] DateText DateTextOf(const CalendarDate& date);

// Makes the same text in `text`, in the room it has: a run makes two for every date.
void AssignDateText(DateText& text, const CalendarDate& date);

}  // namespace krono
