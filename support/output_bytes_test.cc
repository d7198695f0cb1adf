#include "support/output_bytes.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "tests/fixtures.h"

namespace krono {
namespace {

TEST(WriteEncodedOutputLine, HoldsLinesBackUntilTheLimitThenWritesThemInOnePiece) {
  CapturedOutputs captured;
  captured.Outputs.StandardOutput.HoldsBack = true;
  const std::string line(1000, 'x');
  std::size_t written = 0;
  while (captured.StandardOutput.empty()) {
    WriteEncodedOutputLine(captured.Outputs, line);
    written += line.size() + 1;
    ASSERT_LE(written, kHeldBackLimit + line.size() + 1);
  }
  EXPECT_GE(written, kHeldBackLimit);
  EXPECT_EQ(captured.StandardOutput.size(), written);
  EXPECT_EQ(captured.StandardOutput.substr(0, line.size() + 1), line + "\n");
  WriteEncodedOutputLine(captured.Outputs, "Ω ▼");
  EXPECT_EQ(captured.StandardOutput.size(), written);
  FlushOutput(captured.Outputs);
  EXPECT_EQ(captured.StandardOutput.substr(written), "Ω ▼\n");
}

TEST(WriteEncodedOutputLine, WritesAtOnceWhereNothingIsHeldBack) {
  CapturedOutputs captured;
  WriteEncodedOutputLine(captured.Outputs, "");
  WriteEncodedOutputLine(captured.Outputs, "\x1F already encoded");
  EXPECT_EQ(captured.StandardOutput, "\n\x1F already encoded\n");
  EXPECT_EQ(captured.Console, "");
}

TEST(WriteEncodedOutputLine, EndsTheRunWhenTheWriteFails) {
  FileHandle full;
  if (!OpenFile(full, "/dev/full", OpenMode::ReadWrite).Succeeded) GTEST_SKIP() << "no device that is always full";
  CapturedOutputs captured;
  captured.Outputs.StandardOutput.Capture = nullptr;
  captured.Outputs.StandardOutput.Descriptor = full.Descriptor;
  EXPECT_EQ(StatusOfEnd([&] { WriteEncodedOutputLine(captured.Outputs, "a line"); }), kShortWriteExitStatus);
  EXPECT_EQ(captured.Console, "Runtime error 101 at standard output.\n");
}

}  // namespace
}  // namespace krono
