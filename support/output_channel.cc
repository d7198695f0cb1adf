// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/output_channel.h"

#include <charconv>

#include "platform/files.h"
#include "support/io_failure.h"

namespace krono {
namespace {

// Hands bytes to the channel's capture or descriptor; the system's error number on failure.
[[nodiscard]] FileOutcome Emit(OutputChannel& channel, std::string_view bytes) {
  if (channel.Capture != nullptr) {
    channel.Capture->append(bytes);
    return FileOutcome{true, 0};
  }
  return WriteToDescriptor(channel.Descriptor, bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

void EmitOrFail(OutputChannel& channel, std::string_view bytes) {
  const FileOutcome outcome = Emit(channel, bytes);
  if (!outcome.Succeeded) {
    // What was held back can no longer be written in order.
    channel.Pending.clear();
    throw IoFailure{outcome.ErrorNumber, channel.Location};
  }
}

}  // namespace

RunOutputs StandardRunOutputs(const TerminalFacts& terminal) {
  RunOutputs outputs;
  outputs.StandardOutput.Descriptor = 1;
  outputs.StandardOutput.HoldsBack = true;
  outputs.StandardOutput.Encoding = terminal.Encoding;
  outputs.StandardOutput.Location = "standard output";
  outputs.Console.Descriptor = 2;
  outputs.Console.Encoding = terminal.Encoding;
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
  AppendEncodedText(lines, text, outputs.StandardOutput.Encoding);
  AppendLineEnd(lines, outputs.Terminal);
  EndEncodedOutputLines(outputs);
}

std::string& EncodedOutputLines(RunOutputs& outputs) {
  OutputChannel& channel = outputs.StandardOutput;
  // One block for the whole run, so that what is held back is never copied as it grows.
  if (channel.Pending.capacity() < kHeldBackLimit) channel.Pending.reserve(2 * kHeldBackLimit);
  return channel.Pending;
}

void EndEncodedOutputLines(RunOutputs& outputs) {
  const OutputChannel& channel = outputs.StandardOutput;
  if (!channel.HoldsBack || channel.Pending.size() >= kHeldBackLimit) FlushOutput(outputs);
}

void FlushOutput(RunOutputs& outputs) {
  OutputChannel& channel = outputs.StandardOutput;
  if (channel.Pending.empty()) return;
  // Written, then emptied: the block stays for the next lines.
  EmitOrFail(channel, channel.Pending);
  channel.Pending.clear();
}

void WriteConsoleText(RunOutputs& outputs, const ShortString& text) {
  FlushOutput(outputs);
  if (!outputs.Terminal.LinesEndWithCrLf || text.find(U'\n') == ShortString::npos) {
    EmitOrFail(outputs.Console, EncodeText(text, outputs.Console.Encoding));
    return;
  }
  // A bare carriage return, which moves the cursor on a screen, stays what it is.
  ShortString lines;
  for (const char32_t c : text) {
    if (c == U'\n') lines.push_back(U'\r');
    lines.push_back(c);
  }
  EmitOrFail(outputs.Console, EncodeText(lines, outputs.Console.Encoding));
}

void WriteConsoleLine(RunOutputs& outputs, const ShortString& text) { WriteConsoleText(outputs, text + U"\n"); }

bool TryWrite(OutputChannel& channel, std::string_view bytes) {
  bool written = true;
  if (!channel.Pending.empty()) written = Emit(channel, channel.Pending).Succeeded;
  channel.Pending.clear();
  return Emit(channel, bytes).Succeeded && written;
}

}  // namespace krono
