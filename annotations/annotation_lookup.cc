// SPDX-License-Identifier: GPL-3.0-or-later
#include "annotations/annotation_lookup.h"

#include <memory>

#include "annotations/note_index.h"
#include "annotations/note_line.h"
#include "annotations/one_date_lookup.h"
#include "support/text_input.h"

namespace krono {

struct AnnotationNotes {
  bool KeepForLaterLookups = true;
  // The reader is large, made at the first lookup, and its buffer is never cleared: only what
  // is read into it is looked at. The file stays open in it for the whole run.
  std::unique_ptr<TextInputFile> Input;
  NoteIndex Index;
  NoteLines Lines;
  EasterNote Easter;
};

void DiscardAnnotationNotes::operator()(AnnotationNotes* notes) const { delete notes; }

RunNotes NotesOfRun(bool keepForLaterLookups) {
  RunNotes notes(new AnnotationNotes);
  notes->KeepForLaterLookups = keepForLaterLookups;
  return notes;
}

void ShowAnnotations(AnnotationNotes& notes, const std::string& annotationPath, bool& annotationFileInUse,
                     const AnnotationQuery& query, RunOutputs& outputs) {
  const CalendarDate& target = query.Target;
  if (target.Day < 1 || target.Day > 31 || target.Month < 1 || target.Month > 12) return;
  const std::uint8_t columns = outputs.Terminal.ScreenColumns;
  if (notes.Input == nullptr) notes.Input = std::make_unique_for_overwrite<TextInputFile>();
  BeginNoteLines(notes.Lines, query.Reference, outputs.Terminal, outputs.StandardOutput.Encoding);
  if (!notes.KeepForLaterLookups) {
    ShowNotesOfOneDate(*notes.Input, notes.Lines, notes.Easter, annotationPath, annotationFileInUse, query,
                       outputs);
    return;
  }
  annotationFileInUse =
      IndexHolds(notes.Index, annotationPath, columns) ||
      ReadNoteIndex(notes.Index, *notes.Input, annotationPath, GroupOfTarget(TargetFieldsOf(target)), columns);
  ShowEaster(notes.Easter, notes.Lines, query, outputs);
  if (annotationFileInUse) ShowIndexedNotes(notes.Index, *notes.Input, notes.Lines, query, outputs);
}

void ShowAnnotations(const std::string& annotationPath, bool& annotationFileInUse, const AnnotationQuery& query,
                     RunOutputs& outputs) {
  const RunNotes notes = NotesOfRun(false);
  ShowAnnotations(*notes, annotationPath, annotationFileInUse, query, outputs);
}

}  // namespace krono
