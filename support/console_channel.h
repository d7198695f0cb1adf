#pragma once

#include <cstdint>
#include <string>

#include "support/text_encoding.h"
#include "support/value_conversions.h"

namespace krono {

// Exit statuses of the ends of a run.
inline constexpr int kNormalExitStatus = 0;
inline constexpr int kSetupFailedExitStatus = 1;
inline constexpr int kProblemExitStatus = 2;
inline constexpr int kShortWriteExitStatus = 101;  // a full disk or a write cut short

// Thrown only by the operations that end the run; RunProgram catches it and returns the
// status. Nothing between the throw and RunProgram needs finishing by hand.
struct RunEnd {
  int ExitStatus = 0;
};

// One stream of output bytes. Bytes go to Capture when a test sets it, else to the
// descriptor. A stream that holds back keeps its bytes in Pending until FlushOutput, so that
// many lines cost one system call; the console never holds back.
struct OutputChannel {
  int Descriptor = -1;
  std::string* Capture = nullptr;
  bool HoldsBack = false;
  std::string Pending;
  const char* Location = "";  // how a run-time failure report names this stream
};

// What the run knows about where its text goes; filled once at start.
struct TerminalFacts {
  std::uint8_t ScreenColumns = 80;  // 1..255
  bool ConsoleIsTerminal = false;
  OutputEncoding Encoding = OutputEncoding::Utf8;
  bool LinesEndWithCrLf = false;  // the system's line end: CR LF (Windows), else LF
};

// Appends the line end of `terminal`'s system to `bytes`.
constexpr void AppendLineEnd(std::string& bytes, const TerminalFacts& terminal) {
  if (terminal.LinesEndWithCrLf) bytes.push_back('\r');
  bytes.push_back('\n');
}

// The two streams of a run: results and annotations on standard output; help, problem
// reports, SETUP messages and run-time failure reports on the console (standard error).
struct RunOutputs {
  OutputChannel StandardOutput;
  OutputChannel Console;
  TerminalFacts Terminal;
};

// The outputs of the real process: descriptors 1 (held back) and 2, with `terminal`.
[[nodiscard]] RunOutputs StandardRunOutputs(const TerminalFacts& terminal);

// The screen width: COLUMNS when it is a whole number from 1 to 9999, else the terminal's
// reported width (0 when none answered), else 80; then clamped to 1..255.
[[nodiscard]] std::uint8_t ScreenColumnsOf(const char* columnsVariable, std::int32_t terminalWidth);

// The width COLUMNS gives, when it is a whole number from 1 to 9999; else 0, and the
// terminal's width decides.
[[nodiscard]] std::int32_t ColumnsOfVariable(const char* columnsVariable);

// Writes the text and a line end on standard output. A failed write ends the run with the
// run-time failure report.
void WriteOutputLine(RunOutputs& outputs, const ShortString& text);

// Writes the text, or the text and a line end, on the console at once. Anything held back
// on standard output is written first, so the two streams keep their order on a screen.
// A line feed in the text is a line end, written as the system's.
void WriteConsoleText(RunOutputs& outputs, const ShortString& text);
void WriteConsoleLine(RunOutputs& outputs, const ShortString& text);

// Writes what standard output holds back; a failure ends the run as above.
void FlushOutput(RunOutputs& outputs);

// On a terminal: a carriage return, ScreenColumns - 2 blanks and a no-break space, and a
// carriage return, leaving the cursor at the start of a blank line. Elsewhere nothing.
void ClearConsoleLine(RunOutputs& outputs);

// Ends the run with exit status 2 after "ΠΡΟΒΛΗΜΑ: " and the message on the console (on
// a terminal the line is cleared first and a carriage return leads). An empty message
// writes nothing.
[[noreturn]] void ReportProblem(RunOutputs& outputs, const ShortString& message);

// Ends the run after an input/output failure nobody else handles: what standard output
// holds back is written first (unless it is standard output that failed), then "Runtime
// error NNN at LOCATION." on the console, and the error number is the exit status (101 for
// a full disk or a short write). A closed pipe ends the run silently with 141, as SIGPIPE
// would.
[[noreturn]] void ReportRuntimeFailure(RunOutputs& outputs, int errorNumber, const char* location);

}  // namespace krono
