// SPDX-License-Identifier: GPL-3.0-or-later
#include "driver/run_end.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <string>

#include "platform/files.h"
#include "tests/fixtures.h"

namespace krono {
namespace {

// Checks the two ways a run ends badly, each against captured output channels: ReportProblem
// leaves by throwing, so StatusOfEnd turns its RunEnd into a status, while ReportRuntimeFailure
// returns one. Each case builds its own CapturedOutputs from a TerminalFacts, so no held-back or
// written bytes pass from one to the next. The failure cases set up the standard output channel by
// hand before the call, because what it holds back, and whether it is the channel that failed,
// decide what gets written.
TEST(ReportProblem, OnATerminalClearsTheLineFirst) {
  CapturedOutputs captured(TerminalFacts{40, true, TextEncoding::Utf8});
  EXPECT_EQ(StatusOfEnd([&] { ReportProblem(captured.Outputs, U"Ακυρη ημέρα"); }), kProblemExitStatus);
  // With 40 columns the line is cleared by 38 blanks and a no-break space, 39 characters, so the
  // last column stays free. The first of the two later carriage returns ends the clearing, the
  // second leads the report.
  EXPECT_EQ(captured.Console, "\r" + std::string(38, ' ') + "\u00A0\r\rΠΡΟΒΛΗΜΑ: Ακυρη ημέρα\n");
  EXPECT_EQ(captured.StandardOutput, "");
}

TEST(ReportProblem, ElsewhereWritesOnlyTheReport) {
  CapturedOutputs captured(TerminalFacts{80, false, TextEncoding::Utf8});
  EXPECT_EQ(StatusOfEnd([&] { ReportProblem(captured.Outputs, U"Ακυρος μήνας"); }), kProblemExitStatus);
  EXPECT_EQ(captured.Console, "ΠΡΟΒΛΗΜΑ: Ακυρος μήνας\n");
}

struct MaskCase {
  const char32_t* message;
  const char* written;
};
// Only the control character itself is replaced, so the rest of a sequence stays as plain text.
// The third case marks the edges: U+007F, U+0080 and U+009F are masked, U+00A0 is not.
const MaskCase kMaskCases[] = {
    {U"Ακυρος αριθμός -\u009B2J", "ΠΡΟΒΛΗΜΑ: Ακυρος αριθμός -?2J\n"},
    {U"Ακυρος αριθμός \u001B[31m\u0007", "ΠΡΟΒΛΗΜΑ: Ακυρος αριθμός ?[31m?\n"},
    {U"a\u007Fb\u0080c\u009Fd\u00A0e", "ΠΡΟΒΛΗΜΑ: a?b?c?d\u00A0e\n"},
    {U"a\tb\rc", "ΠΡΟΒΛΗΜΑ: a\tb?c\n"},
};

TEST(ReportProblem, WritesTheControlCharactersOfTheMessageAsQuestionMarks) {
  for (const MaskCase& c : kMaskCases) {
    SCOPED_TRACE(c.written);
    CapturedOutputs captured(TerminalFacts{80, false, TextEncoding::Utf8});
    EXPECT_EQ(StatusOfEnd([&] { ReportProblem(captured.Outputs, c.message); }), kProblemExitStatus);
    EXPECT_EQ(captured.Console, c.written);
  }
}

TEST(ReportProblem, AnEmptyMessageWritesNothing) {
  CapturedOutputs captured(TerminalFacts{80, true, TextEncoding::Utf8});
  // The throw stands outside the check for an empty message, so the status is still 2.
  EXPECT_EQ(StatusOfEnd([&] { ReportProblem(captured.Outputs, U""); }), kProblemExitStatus);
  EXPECT_EQ(captured.Console, "");
}

TEST(ReportRuntimeFailure, AFullDiskEndsWithStatus101AndAReport) {
  FileHandle full;
  if (!OpenFile(full, "/dev/full", OpenMode::ReadWrite).Succeeded) GTEST_SKIP() << "no device that is always full";
  CapturedOutputs captured(TerminalFacts{80, false, TextEncoding::Utf8});
  captured.Outputs.StandardOutput.Capture = nullptr;
  // The line must stay in Pending at first, since only the flush below runs inside FailureOf.
  captured.Outputs.StandardOutput.HoldsBack = true;
  captured.Outputs.StandardOutput.Descriptor = full.Descriptor;
  WriteOutputLine(captured.Outputs, U"γραμμή");
  const IoFailure failure = FailureOf([&] { FlushOutput(captured.Outputs); });
  EXPECT_EQ(ReportRuntimeFailure(captured.Outputs, failure), kShortWriteExitStatus);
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
    CapturedOutputs captured(TerminalFacts{80, false, TextEncoding::Utf8});
    captured.Outputs.StandardOutput.Pending = "made before\n";
    // EPIPE returns only after Pending was written, so the earlier line arrives in that case too.
    EXPECT_EQ(ReportRuntimeFailure(captured.Outputs, IoFailure{c.errorNumber, "here"}), c.status);
    EXPECT_EQ(captured.Console, c.report);
    // The lines made before a failure elsewhere are not lost.
    EXPECT_EQ(captured.StandardOutput, "made before\n");
    EXPECT_EQ(captured.Outputs.StandardOutput.Pending, "");
  }
}

TEST(ReportRuntimeFailure, DropsWhatStandardOutputHeldWhenItIsWhatFailed) {
  CapturedOutputs captured(TerminalFacts{80, false, TextEncoding::Utf8});
  captured.Outputs.StandardOutput.Pending = "unwritable\n";
  EXPECT_EQ(ReportRuntimeFailure(captured.Outputs, IoFailure{EIO, captured.Outputs.StandardOutput.Location}), EIO);
  EXPECT_EQ(captured.StandardOutput, "");
  EXPECT_EQ(captured.Console, "Runtime error 005 at standard output.\n");
}

}  // namespace
}  // namespace krono
