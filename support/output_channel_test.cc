// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/output_channel.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/files.h"

#include "tests/fixtures.h"

namespace krono {
namespace {

// Checks how output lines reach their streams: how wide the screen is taken to be, when standard
// output holds lines back, and what becomes of held text when a write fails. Most tests set up
// CapturedOutputs, write through its Outputs and compare the bytes gathered in its StandardOutput
// and Console strings. Where a real file or device is needed, Capture is set to null and
// Descriptor is pointed at an open FileHandle, which is declared first so that it outlives the
// outputs using it.
struct ColumnsCase {
  const char* variable;
  std::int32_t terminalWidth;
  std::uint8_t expected;
};
constexpr ColumnsCase kColumnsCases[] = {
    {nullptr, 0, 80},   {nullptr, 132, 132}, {"100", 132, 100}, {"0", 132, 132},
    {"10000", 0, 80},   {"9999", 0, 255},    {"1", 0, 1},       {"40x", 50, 50},
    {"", 0, 80},        {" 40", 0, 80},      {nullptr, 300, 255}, {"-5", 0, 80}};

// An unusable variable falls through to the terminal: "40x" with width 50 gives 50, and "10000"
// with width 0 gives 80. Either source is cut to 255, the most the 8-bit result holds, so "9999"
// gives 255.
TEST(ScreenColumnsOf, PrefersAWholeColumnsValueThenTheTerminalThenEighty) {
  for (const ColumnsCase& c : kColumnsCases) {
    SCOPED_TRACE(c.variable == nullptr ? "(unset)" : c.variable);
    EXPECT_EQ(ScreenColumnsOf(c.variable, c.terminalWidth), c.expected);
    // Where COLUMNS gives the width, the terminal need not be asked.
    if (ColumnsOfVariable(c.variable) > 0) {
      EXPECT_EQ(ScreenColumnsOf(c.variable, 0), c.expected);
    }
  }
}

TEST(WriteConsoleText, WritesWhatStandardOutputHeldBackFirst) {
  const TemporaryDirectory directory;
  const std::filesystem::path path = directory.Path / "standard output";
  FileHandle file;
  ASSERT_TRUE(OpenFile(file, path.string(), OpenMode::CreateNew).Succeeded);
  CapturedOutputs captured(TerminalFacts{80, false, TextEncoding::Utf8});
  captured.Outputs.StandardOutput.Capture = nullptr;
  captured.Outputs.StandardOutput.HoldsBack = true;
  captured.Outputs.StandardOutput.Descriptor = file.Descriptor;
  WriteOutputLine(captured.Outputs, U"πρώτη");
  // The file must still be empty here, or the next check could not show that the console write is
  // what pushed the held line out.
  EXPECT_EQ(ReadWholeFile(path), "") << "the line was not held back";
  WriteConsoleLine(captured.Outputs, U"μήνυμα");
  EXPECT_EQ(ReadWholeFile(path), "πρώτη\n");
  EXPECT_EQ(captured.Console, "μήνυμα\n");
}

TEST(WriteOutputLine, CodePage737OutputUsesItsBytes) {
  CapturedOutputs captured(TerminalFacts{80, false, TextEncoding::CodePage737});
  WriteOutputLine(captured.Outputs, U"Μαϊου \u25BA");
  FlushOutput(captured.Outputs);
  // The marker ► is not among the page's upper 128 characters, yet it must come out as byte 10 hex
  // and not as "?".
  EXPECT_EQ(captured.StandardOutput, "\x8B\x98\xE4\xA6\xAC \x10\n");
}

// Appends bytes already encoded, and a line end, as the makers of note lines do.
void WriteBytesLine(RunOutputs& outputs, std::string_view bytes) {
  // The reference is filled in place, and EndEncodedOutputLines comes last, once the line end is
  // in, so that whatever it writes out ends with a whole line.
  std::string& lines = EncodedOutputLines(outputs);
  lines.append(bytes);
  AppendLineEnd(lines, outputs.Terminal);
  EndEncodedOutputLines(outputs);
}

TEST(EncodedOutputLines, HoldsLinesBackUntilTheLimitThenWritesThemInOnePiece) {
  CapturedOutputs captured;
  captured.Outputs.StandardOutput.HoldsBack = true;
  const std::string line(1000, 'x');
  std::size_t written = 0;
  while (captured.StandardOutput.empty()) {
    WriteBytesLine(captured.Outputs, line);
    written += line.size() + 1;
    // Each round adds 1001 bytes. This bound ends the loop with a failure if the channel never
    // writes by itself.
    ASSERT_LE(written, kHeldBackLimit + line.size() + 1);
  }
  EXPECT_GE(written, kHeldBackLimit);
  EXPECT_EQ(captured.StandardOutput.size(), written);
  EXPECT_EQ(captured.StandardOutput.substr(0, line.size() + 1), line + "\n");
  // The large write must have emptied the buffer, so this short line is held again until the
  // flush.
  WriteBytesLine(captured.Outputs, "Ω ▼");
  EXPECT_EQ(captured.StandardOutput.size(), written);
  FlushOutput(captured.Outputs);
  EXPECT_EQ(captured.StandardOutput.substr(written), "Ω ▼\n");
}

TEST(EncodedOutputLines, WritesAtOnceWhereNothingIsHeldBack) {
  CapturedOutputs captured;
  WriteBytesLine(captured.Outputs, "");
  WriteBytesLine(captured.Outputs, "\x1F already encoded");
  EXPECT_EQ(captured.StandardOutput, "\n\x1F already encoded\n");
  EXPECT_EQ(captured.Console, "");
}

TEST(FlushOutput, AFailedWriteThrowsWhatFailedAndDropsWhatWasHeld) {
  FileHandle full;
  // On Linux each write to this device fails with ENOSPC, which gives a full disk on demand.
  if (!OpenFile(full, "/dev/full", OpenMode::ReadWrite).Succeeded) GTEST_SKIP() << "no device that is always full";
  CapturedOutputs captured;
  captured.Outputs.StandardOutput.Capture = nullptr;
  captured.Outputs.StandardOutput.HoldsBack = true;
  captured.Outputs.StandardOutput.Descriptor = full.Descriptor;
  // The line is only held here, so the failure comes up in FlushOutput and not in this call.
  WriteOutputLine(captured.Outputs, U"a line");
  const IoFailure failure = FailureOf([&] { FlushOutput(captured.Outputs); });
  EXPECT_EQ(failure.ErrorNumber, ENOSPC);
  EXPECT_STREQ(failure.Location, "standard output");
  EXPECT_EQ(captured.Outputs.StandardOutput.Pending, "");
  EXPECT_EQ(captured.Console, "");
}

TEST(WriteConsoleLine, WritesEachStreamInItsOwnEncoding) {
  // A console that takes UTF-8 beside standard output in code page 737, as on a system
  // whose console and redirected output differ.
  CapturedOutputs captured(TerminalFacts{80, false, TextEncoding::CodePage737});
  captured.Outputs.Console.Encoding = TextEncoding::Utf8;
  WriteOutputLine(captured.Outputs, U"Μαϊου");
  WriteConsoleLine(captured.Outputs, U"Μαϊου");
  EXPECT_EQ(captured.StandardOutput, "\x8B\x98\xE4\xA6\xAC\n");
  EXPECT_EQ(captured.Console, "Μαϊου\n");
}

TEST(TryWrite, WritesWhatWasHeldThenTheBytesAndSaysWhetherTheStreamTookThem) {
  CapturedOutputs captured;
  captured.Outputs.StandardOutput.Pending = "held\n";
  EXPECT_TRUE(TryWrite(captured.Outputs.StandardOutput, "more\n"));
  EXPECT_EQ(captured.StandardOutput, "held\nmore\n");
  FileHandle device;
  if (!OpenFile(device, "/dev/full", OpenMode::ReadWrite).Succeeded) GTEST_SKIP() << "no device that is always full";
  OutputChannel full;
  full.Descriptor = device.Descriptor;
  full.Pending = "held";
  // Unlike FlushOutput, a failed TryWrite answers false and does not throw, but it drops the held
  // text just the same.
  EXPECT_FALSE(TryWrite(full, "more"));
  EXPECT_EQ(full.Pending, "");
}

}  // namespace
}  // namespace krono
