#include "support/console_channel.h"

#include <cerrno>
#include <charconv>
#include <cstdio>

#include "platform/files.h"
#include "support/output_bytes.h"

namespace krono {
namespace {

constexpr int kBrokenPipeExitStatus = 141;  // what a shell shows for an end by SIGPIPE

// Hands bytes to the channel's capture or descriptor; the system's error number on failure.
[[nodiscard]] FileOutcome Emit(OutputChannel& channel, const std::string& bytes) {
  if (channel.Capture != nullptr) {
    channel.Capture->append(bytes);
    return FileOutcome{true, 0};
  }
  return WriteToDescriptor(channel.Descriptor, bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

void EmitOrFail(RunOutputs& outputs, OutputChannel& channel, const std::string& bytes) {
  const FileOutcome outcome = Emit(channel, bytes);
  if (!outcome.Succeeded) ReportRuntimeFailure(outputs, outcome.ErrorNumber, channel.Location);
}

}  // namespace

RunOutputs StandardRunOutputs(const TerminalFacts& terminal) {
  RunOutputs outputs;
  outputs.StandardOutput.Descriptor = 1;
  outputs.StandardOutput.HoldsBack = true;
  outputs.StandardOutput.Location = "standard output";
  outputs.Console.Descriptor = 2;
  outputs.Console.Location = "standard error";
  outputs.Terminal = terminal;
  return outputs;
}

std::int32_t ColumnsOfVariable(const char* columnsVariable) {
  if (columnsVariable == nullptr) return 0;
  const std::string_view text(columnsVariable);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc() && end == text.data() + text.size() && !text.empty() && value >= 1 && value <= 9999) {
    return value;
  }
  return 0;
}

std::uint8_t ScreenColumnsOf(const char* columnsVariable, std::int32_t terminalWidth) {
  std::int32_t columns = ColumnsOfVariable(columnsVariable);
  if (columns == 0) columns = terminalWidth > 0 ? terminalWidth : 80;
  if (columns > 255) columns = 255;
  if (columns < 1) columns = 1;
  return static_cast<std::uint8_t>(columns);
}

void WriteOutputLine(RunOutputs& outputs, const ShortString& text) {
  // Encoded straight into the bytes held back: a year overview writes hundreds of lines.
  std::string& lines = EncodedOutputLines(outputs);
  AppendEncodedText(lines, text, outputs.Terminal.Encoding);
  AppendLineEnd(lines, outputs.Terminal);
  EndEncodedOutputLines(outputs);
}

void FlushOutput(RunOutputs& outputs) {
  OutputChannel& channel = outputs.StandardOutput;
  if (channel.Pending.empty()) return;
  // Written, then emptied: the block stays for the next lines. A failed write has emptied
  // it already, in the failure report.
  EmitOrFail(outputs, channel, channel.Pending);
  channel.Pending.clear();
}

void WriteConsoleText(RunOutputs& outputs, const ShortString& text) {
  FlushOutput(outputs);
  if (!outputs.Terminal.LinesEndWithCrLf || text.find(U'\n') == ShortString::npos) {
    EmitOrFail(outputs, outputs.Console, EncodeText(text, outputs.Terminal.Encoding));
    return;
  }
  // A bare carriage return, which moves the cursor on a screen, stays what it is.
  ShortString lines;
  for (const char32_t c : text) {
    if (c == U'\n') lines.push_back(U'\r');
    lines.push_back(c);
  }
  EmitOrFail(outputs, outputs.Console, EncodeText(lines, outputs.Terminal.Encoding));
}

void WriteConsoleLine(RunOutputs& outputs, const ShortString& text) {
  WriteConsoleText(outputs, text + U"\n");
}

void ClearConsoleLine(RunOutputs& outputs) {
  // Only a screen has a line to clear; in a file or pipe the blanks would be noise.
  if (!outputs.Terminal.ConsoleIsTerminal) return;
  const std::int32_t width = std::int32_t{outputs.Terminal.ScreenColumns} - 1;  // [0, 254]
  ShortString clear = U"\r";
  if (width > 1) clear.append(static_cast<std::size_t>(width - 1), U' ');
  clear += kNoBreakSpace;
  clear += U'\r';
  WriteConsoleText(outputs, clear);
}

void ReportProblem(RunOutputs& outputs, const ShortString& message) {
  if (!message.empty()) {
    ClearConsoleLine(outputs);
    ShortString report = outputs.Terminal.ConsoleIsTerminal ? U"\r" : U"";
    report += U"ΠΡΟΒΛΗΜΑ: ";
    report += message;
    WriteConsoleLine(outputs, report);
  }
  throw RunEnd{kProblemExitStatus};
}

void ReportRuntimeFailure(RunOutputs& outputs, int errorNumber, const char* location) {
  // The lines made before the failure reach standard output first, unless standard output
  // itself is what failed; a second failure while reporting has nowhere left to go, so it
  // is not reported again.
  OutputChannel& results = outputs.StandardOutput;
  if (location != results.Location && !results.Pending.empty()) {
    const FileOutcome ignored = Emit(results, results.Pending);
    static_cast<void>(ignored);
  }
  results.Pending.clear();
  if (errorNumber == EPIPE) throw RunEnd{kBrokenPipeExitStatus};
  const int status = (errorNumber == ENOSPC || errorNumber == 0) ? kShortWriteExitStatus : errorNumber;
  char report[128];
  const int length = std::snprintf(report, sizeof report, "Runtime error %03d at %s.", status, location);
  if (length > 0) {
    std::string line(report, static_cast<std::size_t>(length));
    AppendLineEnd(line, outputs.Terminal);
    const FileOutcome ignored = Emit(outputs.Console, line);
    static_cast<void>(ignored);
  }
  throw RunEnd{status};
}

}  // namespace krono
