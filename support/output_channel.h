// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/short_text.h"
#include "support/text_encoding.h"

namespace krono {

// Standard output is handed to the system in pieces of about this size, so a long run
// costs few system calls while its memory stays small.
inline constexpr std::size_t kHeldBackLimit = 32768;

// One stream of output bytes. Bytes go to Capture when a test sets it, else to the
// descriptor. A stream that holds back keeps its bytes in Pending until FlushOutput, so that
// many lines cost one system call; the console never holds back.
struct OutputChannel {
  int Descriptor = -1;
  std::string* Capture = nullptr;
  bool HoldsBack = false;
  std::string Pending;
  TextEncoding Encoding = TextEncoding::Utf8;  // what the stream's reader takes
  const char* Location = "";  // how a run-time failure report names this stream
};

// What the run knows about the user's terminal; filled once at start.
struct TerminalFacts {
  std::uint8_t ScreenColumns = 80;  // 1..255
  bool ConsoleIsTerminal = false;
  TextEncoding Encoding = TextEncoding::Utf8;  // what it shows, and how command words are typed
  bool LinesEndWithCrLf = false;  // the system's line end: CR LF (Windows), else LF
};

// Appends the line end of `terminal`'s system to `bytes`. It is a fact of the run rather
// than of the build, so that a test of any system can ask for either.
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

// The outputs of the real process: descriptors 1 (held back) and 2, with `terminal`, both
// streams in the terminal's encoding.
[[nodiscard]] RunOutputs StandardRunOutputs(const TerminalFacts& terminal);

// The screen width: COLUMNS when it is a whole number from 1 to 9999, else the terminal's
// reported width (0 when none answered), else 80; then clamped to 1..255.
[[nodiscard]] std::uint8_t ScreenColumnsOf(const char* columnsVariable, std::int32_t terminalWidth);

// The width COLUMNS gives, when it is a whole number from 1 to 9999; else 0, and the
// terminal's width decides.
[[nodiscard]] std::int32_t ColumnsOfVariable(const char* columnsVariable);

// Writes the text and a line end on standard output. A failed write throws an IoFailure.
void WriteOutputLine(RunOutputs& outputs, const ShortString& text);

// The bytes held back for standard output, for a maker of lines already in its encoding
// (lines made in bulk, which skip the round through characters) to append whole lines to
// in place, each with its line end; EndEncodedOutputLines must follow.
[[nodiscard]] std::string& EncodedOutputLines(RunOutputs& outputs);

// Hands on what was appended: written at once where nothing is held back, else once the
// bytes held back reach kHeldBackLimit. A failed write throws an IoFailure.
void EndEncodedOutputLines(RunOutputs& outputs);

// Writes the text, or the text and a line end, on the console at once. Anything held back
// on standard output is written first, so the two streams keep their order on a screen.
// A line feed in the text is a line end, written as the system's. A failed write throws an
// IoFailure.
void WriteConsoleText(RunOutputs& outputs, const ShortString& text);
void WriteConsoleLine(RunOutputs& outputs, const ShortString& text);

// Writes what standard output holds back; a failure throws an IoFailure.
void FlushOutput(RunOutputs& outputs);

// Writes bytes on the channel now, and what it held back before them, as far as the stream
// takes them: for the last words of a run that is ending on a failure, when there is nowhere
// left to report another. False when the stream failed.
[[nodiscard]] bool TryWrite(OutputChannel& channel, std::string_view bytes);

}  // namespace krono
