// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "annotations/note_grammar.h"
#include "annotations/note_line.h"
#include "support/output_channel.h"
#include "support/text_input.h"

namespace krono {

// The lookup of a run that shows one date: the file is read through once for that date
// alone and nothing is kept, its encoding settled on the way. Writes the Easter note, then
// the notes of the file that match, as ShowAnnotations does; `annotationFileInUse` becomes
// whether the file could be opened. A read or write failure throws an IoFailure.
void ShowNotesOfOneDate(TextInputFile& input, NoteLines& lines, EasterNote& easter, const std::string& path,
                        bool& annotationFileInUse, const AnnotationQuery& query, RunOutputs& outputs);

}  // namespace krono
