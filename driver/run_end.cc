// SPDX-License-Identifier: GPL-3.0-or-later
#include "driver/run_end.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "support/text_encoding.h"

namespace krono {
namespace {

// On a terminal: a carriage return, ScreenColumns - 2 blanks and a no-break space, and a
// carriage return, leaving the cursor at the start of a blank line. Elsewhere nothing: in a
// file or pipe the blanks would be noise.
void ClearConsoleLine(RunOutputs& outputs) {
  if (!outputs.Terminal.ConsoleIsTerminal) return;
  const std::int32_t width = std::int32_t{outputs.Terminal.ScreenColumns} - 1;  // [0, 254]
  ShortString clear = U"\r";
  if (width > 1) clear.append(static_cast<std::size_t>(width - 1), U' ');
  clear += kNoBreakSpace;
  clear += U'\r';
  WriteConsoleText(outputs, clear);
}

}  // namespace

void ReportProblem(RunOutputs& outputs, const ShortString& message) {
  if (!message.empty()) {
    ClearConsoleLine(outputs);
    ShortString report = outputs.Terminal.ConsoleIsTerminal ? U"\r" : U"";
    report += U"ΠΡΟΒΛΗΜΑ: ";
    // A report may show back what was typed, which is shown as characters, never as
    // commands to the terminal, as a note's comment is.
    ShortString shown = message;
    MaskControlCharacters(shown);
    report += shown;
    WriteConsoleLine(outputs, report);
  }
  throw RunEnd{kProblemExitStatus};
}

int ReportRuntimeFailure(RunOutputs& outputs, const IoFailure& failure) {
  OutputChannel& results = outputs.StandardOutput;
  // The lines made before the failure reach standard output first, unless standard output
  // itself is what failed; a second failure while reporting has nowhere left to go.
  if (failure.Location == results.Location) results.Pending.clear();
  if (!results.Pending.empty()) static_cast<void>(TryWrite(results, std::string_view()));
  if (failure.ErrorNumber == EPIPE) return kBrokenPipeExitStatus;
  const int status =
      (failure.ErrorNumber == ENOSPC || failure.ErrorNumber == 0) ? kShortWriteExitStatus : failure.ErrorNumber;
  char report[128];
  const int length = std::snprintf(report, sizeof report, "Runtime error %03d at %s.", status, failure.Location);
  if (length > 0) {
    std::string bytes(report, static_cast<std::size_t>(length));
    AppendLineEnd(bytes, outputs.Terminal);
    static_cast<void>(TryWrite(outputs.Console, bytes));
  }
  return status;
}

}  // namespace krono
