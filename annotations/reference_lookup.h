// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "annotations/note_grammar.h"
#include "support/output_channel.h"

namespace krono {

// The annotation lookup as it is written down, for the tests, fuzzers and benchmarks to hold
// ShowAnnotations against: the file read line by line as characters, the date field of
// every line normalised to a date text for this query alone, and each note's line made as
// text. Writes what ShowAnnotations writes, and sets `annotationFileInUse` as it does, for
// every query of real dates.
void ShowAnnotationsLineByLine(const std::string& annotationPath, bool& annotationFileInUse,
                               const AnnotationQuery& query, RunOutputs& outputs);

}  // namespace krono
