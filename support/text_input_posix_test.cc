// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/text_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/fixtures.h"

// Text input and the files that only POSIX systems have.

namespace krono {
namespace {

TEST(OpenTextInput, RefusesAFifoWithoutWaitingForAWriter) {
  const TemporaryDirectory directory;
  // A FIFO that nobody writes to would hold a waiting open for ever.
  const std::string path = (directory.Path / "fifo").string();
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const auto input = std::make_unique<TextInputFile>();
  EXPECT_FALSE(OpenTextInput(*input, path));
  // A refused record reads as empty instead of failing.
  EXPECT_TRUE(AtTextEnd(*input));
  EXPECT_EQ(ReadTextLine(*input), U"");
}

// Writes `before`, a hole of `hole` bytes, and `after`; false when the file system stored
// zeros for the hole.
bool WriteSparseFile(const std::string& path, const std::string& before, std::int64_t hole, const std::string& after) {
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (file < 0) return false;
  const auto size = static_cast<off_t>(before.size()) + static_cast<off_t>(hole);
  bool written = ::pwrite(file, before.data(), before.size(), 0) == static_cast<ssize_t>(before.size()) &&
                 ::ftruncate(file, size) == 0 &&
                 ::pwrite(file, after.data(), after.size(), size) == static_cast<ssize_t>(after.size());
  struct stat status {};
  written = written && ::fstat(file, &status) == 0 && status.st_blocks * 512 < hole;
  ::close(file);
  return written;
}

struct Reading {
  std::vector<std::string> Lines;
  bool Utf8 = false;
};

// The lines of the file as one reading of it gives them, until it knows the encoding, and
// whether it turned out to be UTF-8. Each line's bytes are those the file holds where the
// line began.
Reading ReadingOf(const std::string& path) {
  const auto input = std::make_unique<TextInputFile>();
  Reading reading;
  EXPECT_TRUE(OpenTextInputUnsettled(*input, path));
  while (!AtTextEnd(*input)) {
    const std::int64_t position = PositionOfNextByte(*input);
    const std::string line(ReadLineBytes(*input));
    std::string there(line.size(), '?');
    EXPECT_EQ(ReadTextInputAt(*input, position, there.data(), static_cast<std::int64_t>(there.size())),
              static_cast<std::int64_t>(line.size()));
    EXPECT_EQ(there, line) << "at " << position;
    reading.Lines.push_back(line);
  }
  ReadRestOfData(*input);
  reading.Utf8 = DataIsUtf8(*input);
  return reading;
}

struct HoleCase {
  const char* name;
  std::string before;
  std::string after;
};

TEST(ReadLineBytes, ReadsAHoleAsTheZeroBytesItStandsFor) {
  const HoleCase cases[] = {
      {"at the start", "", "\n12.5 after\n"},
      {"within a line", "12.5 before\n12.5 cut", "\n12.5 after\n"},
      {"after a line end", "12.5 before\n", "12.5 after\n"},
      {"at the end", "12.5 only\n", ""},
      {"after an unfinished letter", "12.5 \xCE", "\n12.5 \xCE\xB1\n"},
      {"after the end of the data", "12.5 a\x1A", "12.5 b\n"},
  };
  const TemporaryDirectory directory;
  const std::string sparse = (directory.Path / "sparse").string();
  const std::string dense = (directory.Path / "dense").string();
  for (const HoleCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A gibibyte of holes, and more zeros than a buffer holds in their place.
    if (!WriteSparseFile(sparse, c.before, std::int64_t{1} << 30, c.after)) {
      GTEST_SKIP() << "the file system stores no holes";
    }
    WriteWholeFile(dense, c.before + std::string(100000, '\0') + c.after);
    const Reading ofHoles = ReadingOf(sparse);
    const Reading ofZeros = ReadingOf(dense);
    EXPECT_EQ(ofHoles.Lines, ofZeros.Lines);
    EXPECT_EQ(ofHoles.Utf8, ofZeros.Utf8);
  }
}

}  // namespace
}  // namespace krono
