// SPDX-License-Identifier: GPL-3.0-or-later
#include "annotations/one_date_lookup.h"

#include <cstddef>
#include <string_view>

#include "annotations/note_rule.h"

namespace krono {
namespace {

// What a reading for one lookup holds back until the file's encoding is known: the lines
// of the notes that matched, up to this much; past it, they are made again once it is known.
constexpr std::size_t kHeldBackNoteBytes = 64 * 1024;

// Reads the lines from the input's place on and makes the line of each note that matches:
// into `held` while the encoding is not settled (false when they did not all fit), else
// straight onto standard output.
bool ShowMatchingLines(TextInputFile& input, NoteLines& lines, const AnnotationQuery& query, std::string& held,
                       RunOutputs& outputs) {
  const TargetFields target = TargetFieldsOf(query.Target);
  const RuleYear ruleYear = RuleYearOf(query.Target.Year);
  bool allHeld = true;
  while (!AtTextEnd(input)) {
    const std::string_view line = ReadLineBytes(input);
    if (NamesAnotherDay(line, target)) continue;
    const LineParts parts = PartsOfLine(line, input.Encoding);
    NoteDay day;
    if (!parts.IsNote || !NoteDayOfLine(line, parts, input.Encoding, query.Target, ruleYear, day)) continue;
    if (!DayMatches(day, target, query.YearOmitted)) continue;
    const std::string_view comment = line.substr(parts.CommentStart);
    if (input.EncodingSettled) {
      WriteNote(lines, day, comment, input.Encoding, outputs);
    } else if (allHeld) {
      AppendNoteLine(lines, day, comment, input.Encoding, held);
      allHeld = held.size() <= kHeldBackNoteBytes;
    }
  }
  return allHeld;
}

}  // namespace

void ShowNotesOfOneDate(TextInputFile& input, NoteLines& lines, EasterNote& easter, const std::string& path,
                        bool& annotationFileInUse, const AnnotationQuery& query, RunOutputs& outputs) {
  annotationFileInUse = OpenTextInputUnsettled(input, path);
  ShowEaster(easter, lines, query, outputs);
  if (!annotationFileInUse) return;

  std::string held;
  const bool allHeld = ShowMatchingLines(input, lines, query, held, outputs);
  ReadRestOfData(input);
  if (DataIsUtf8(input)) {
    if (allHeld) {
      // Whole lines, each with its line end, made for the encoding the data turned out to be.
      EncodedOutputLines(outputs).append(held);
      EndEncodedOutputLines(outputs);
      return;
    }
    // Too many to hold back: read again, now as the UTF-8 it is.
    RestartTextInput(input, TextEncoding::Utf8);
  } else {
    RestartTextInput(input, TextEncoding::CodePage737);
  }
  static_cast<void>(ShowMatchingLines(input, lines, query, held, outputs));
}

}  // namespace krono
