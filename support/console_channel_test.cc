#include "support/console_channel.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/files.h"
#include "tests/fixtures.h"

namespace krono {
namespace {

struct ColumnsCase {
  const char* variable;
  std::int32_t terminalWidth;
  std::uint8_t expected;
};
constexpr ColumnsCase kColumnsCases[] = {
    {nullptr, 0, 80},   {nullptr, 132, 132}, {"100", 132, 100}, {"0", 132, 132},
    {"10000", 0, 80},   {"9999", 0, 255},    {"1", 0, 1},       {"40x", 50, 50},
    {"", 0, 80},        {" 40", 0, 80},      {nullptr, 300, 255}, {"-5", 0, 80}};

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

TEST(ReportProblem, OnATerminalClearsTheLineFirst) {
  CapturedOutputs captured(TerminalFacts{40, true, OutputEncoding::Utf8});
  EXPECT_EQ(StatusOfEnd([&] { ReportProblem(captured.Outputs, U"Ακυρη ημέρα"); }), kProblemExitStatus);
  EXPECT_EQ(captured.Console, "\r" + std::string(38, ' ') + "\u00A0\r\rΠΡΟΒΛΗΜΑ: Ακυρη ημέρα\n");
  EXPECT_EQ(captured.StandardOutput, "");
}

TEST(ReportProblem, ElsewhereWritesOnlyTheReport) {
  CapturedOutputs captured(TerminalFacts{80, false, OutputEncoding::Utf8});
  EXPECT_EQ(StatusOfEnd([&] { ReportProblem(captured.Outputs, U"Ακυρος μήνας"); }), kProblemExitStatus);
  EXPECT_EQ(captured.Console, "ΠΡΟΒΛΗΜΑ: Ακυρος μήνας\n");
}

TEST(ReportProblem, AnEmptyMessageWritesNothing) {
  CapturedOutputs captured(TerminalFacts{80, true, OutputEncoding::Utf8});
  EXPECT_EQ(StatusOfEnd([&] { ReportProblem(captured.Outputs, U""); }), kProblemExitStatus);
  EXPECT_EQ(captured.Console, "");
}

TEST(WriteConsoleText, WritesWhatStandardOutputHeldBackFirst) {
  const TemporaryDirectory directory;
  const std::filesystem::path path = directory.Path / "standard output";
  FileHandle file;
  ASSERT_TRUE(OpenFile(file, path.string(), OpenMode::CreateNew).Succeeded);
  CapturedOutputs captured(TerminalFacts{80, false, OutputEncoding::Utf8});
  captured.Outputs.StandardOutput.Capture = nullptr;
  captured.Outputs.StandardOutput.HoldsBack = true;
  captured.Outputs.StandardOutput.Descriptor = file.Descriptor;
  WriteOutputLine(captured.Outputs, U"πρώτη");
  EXPECT_EQ(ReadWholeFile(path), "") << "the line was not held back";
  WriteConsoleLine(captured.Outputs, U"μήνυμα");
  EXPECT_EQ(ReadWholeFile(path), "πρώτη\n");
  EXPECT_EQ(captured.Console, "μήνυμα\n");
}

TEST(WriteOutputLine, CodePage737OutputUsesItsBytes) {
  CapturedOutputs captured(TerminalFacts{80, false, OutputEncoding::Utf8});
  captured.Outputs.Terminal.Encoding = OutputEncoding::CodePage737;
  WriteOutputLine(captured.Outputs, U"Μαϊου \u25BA");
  FlushOutput(captured.Outputs);
  EXPECT_EQ(captured.StandardOutput, "\x8B\x98\xE4\xA6\xAC \x10\n");
}

TEST(ReportRuntimeFailure, AFullDiskEndsWithStatus101AndAReport) {
  FileHandle full;
  if (!OpenFile(full, "/dev/full", OpenMode::ReadWrite).Succeeded) GTEST_SKIP() << "no device that is always full";
  CapturedOutputs captured(TerminalFacts{80, false, OutputEncoding::Utf8});
  captured.Outputs.StandardOutput.Capture = nullptr;
  captured.Outputs.StandardOutput.HoldsBack = true;
  captured.Outputs.StandardOutput.Descriptor = full.Descriptor;
  WriteOutputLine(captured.Outputs, U"γραμμή");
  EXPECT_EQ(StatusOfEnd([&] { FlushOutput(captured.Outputs); }), kShortWriteExitStatus);
  EXPECT_EQ(captured.Console, "Runtime error 101 at standard output.\n");
}

struct FailureCase {
  int errorNumber;
  int status;
  const char* report;
};
const FailureCase kFailureCases[] = {
    {EBADF, EBADF, "Runtime error 009 at here.\n"},
    {EIO, EIO, "Runtime error 005 at here.\n"},
    {ENOSPC, 101, "Runtime error 101 at here.\n"},
    {0, 101, "Runtime error 101 at here.\n"},
    {EPIPE, 141, ""}};

TEST(ReportRuntimeFailure, EndsWithTheErrorNumberAndAClosedPipeSilently) {
  for (const FailureCase& c : kFailureCases) {
    SCOPED_TRACE(c.errorNumber);
    CapturedOutputs captured(TerminalFacts{80, false, OutputEncoding::Utf8});
    captured.Outputs.StandardOutput.Pending = "made before\n";
    EXPECT_EQ(StatusOfEnd([&] { ReportRuntimeFailure(captured.Outputs, c.errorNumber, "here"); }), c.status);
    EXPECT_EQ(captured.Console, c.report);
    // The lines made before a failure elsewhere are not lost.
    EXPECT_EQ(captured.StandardOutput, "made before\n");
    EXPECT_EQ(captured.Outputs.StandardOutput.Pending, "");
  }
}

TEST(ReportRuntimeFailure, DropsWhatStandardOutputHeldWhenItIsWhatFailed) {
  CapturedOutputs captured(TerminalFacts{80, false, OutputEncoding::Utf8});
  captured.Outputs.StandardOutput.Pending = "unwritable\n";
  EXPECT_EQ(StatusOfEnd([&] {
              ReportRuntimeFailure(captured.Outputs, EIO, captured.Outputs.StandardOutput.Location);
            }),
            EIO);
  EXPECT_EQ(captured.StandardOutput, "");
  EXPECT_EQ(captured.Console, "Runtime error 005 at standard output.\n");
}

}  // namespace
}  // namespace krono
