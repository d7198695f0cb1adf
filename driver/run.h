#pragma once

#include <string>
#include <vector>

#include "platform/clock.h"
#include "support/console_channel.h"

namespace krono {

// Everything a run takes from its surroundings, read once by the entry point.
struct RunInputs {
  std::vector<std::string> CommandWords;  // the arguments split into words, bytes as typed
  // The words are UTF-8 whatever Terminal.Encoding says (a command line the system hands
  // over in UTF-16); otherwise they are read in Terminal.Encoding.
  bool WordsAreUtf8 = false;
  std::string ExecutablePath;             // empty when the system reports none
  // The file at ExecutablePath is the one the program was started from and loaded out of,
  // so the settings block loaded with the program is that file's.
  bool ExecutableIsStartedFile = false;
  ClockReading Clock;                     // one reading: date and time of the same instant
  TerminalFacts Terminal;
};

// The whole run: settings load, SETUP, then one line (and its notes) per argument. Returns
// the exit status; the output is in `outputs`, standard output flushed.
[[nodiscard]] int RunProgram(const RunInputs& inputs, RunOutputs& outputs);

// The annotation path as the run uses it: a leading "$" becomes the executable's directory,
// its path up to and including the last directory separator ("/"; on Windows "\" or "/"),
// nothing when it has none.
[[nodiscard]] std::string ResolveAnnotationPath(const std::string& storedPath,
                                                const std::string& executablePath);

}  // namespace krono
