// SPDX-License-Identifier: GPL-3.0-or-later
#include "selfconfig/block_io.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/fixtures.h"

namespace krono {
namespace {

// `size` filler bytes with `key` written at each of `offsets`.
std::string FileWith(std::size_t size, const std::string& key, const std::vector<std::size_t>& offsets) {
  std::string bytes(size, '.');
  for (const std::size_t offset : offsets) bytes.replace(offset, key.size(), key);
  return bytes;
}

const std::string kLongKey = "0123456789abcdefghijklmn";  // 24 bytes, as a marker is

struct BufferCase {
  const char* bytes;
  std::uint16_t count;
  const char* key;
  std::int16_t expected;
};
constexpr BufferCase kBufferCases[] = {
    {"AAAB", 4, "AAB", 1},   // a false start one byte before the real one
    {"xyABC", 5, "ABC", 2},  // the key ending on the last byte counted
    {"ABCD", 3, "CD", -1},   // only the first `count` bytes are searched
    {"ABC", 3, "ABCD", -1},  // a key longer than the bytes
    {"ABC", 0, "A", -1},     // nothing to search
    {"ABC", 3, "", -1},      // an empty key is never found
    {"ABAB", 4, "AB", 0},    // the first of several
};

TEST(FindInBuffer, GivesTheFirstOffsetWhollyInsideTheCountedBytes) {
  for (const BufferCase& c : kBufferCases) {
    SCOPED_TRACE(std::string(c.bytes) + " / " + c.key);
    EXPECT_EQ(FindInBuffer(c.bytes, c.count, c.key), c.expected);
  }
}

struct SearchCase {
  const char* name;
  std::string content;
  std::string key;
  std::uint16_t n;
  std::int32_t position;  // FindOccurrence for n
  std::int32_t count;     // CountOccurrences
};

TEST(FindOccurrence, GivesTheByteBeforeTheNthOccurrenceAndCountsAsItFinds) {
  const std::vector<SearchCase> cases = {
      // The key crosses the first window's end; the next window, 25 bytes back, holds it.
      {"across the window end", FileWith(6000, kLongKey, {4090}), kLongKey, 1, 4089, 1},
      // Where a stored length byte would have to stand before the file: found, but unusable.
      {"at offset 0", FileWith(100, kLongKey, {0}), kLongKey, 1, -1, 1},
      {"sharing one byte", "ABABA", "ABA", 2, 1, 2},
      {"sharing one byte, first", "ABABA", "ABA", 1, -1, 2},
      {"overlapping runs", "AAAAA", "AAA", 2, 1, 2},
      {"n is 0", "xABC", "ABC", 0, -1, 1},
      {"fewer than n", "xABC", "ABC", 2, -1, 1},
      {"empty file", "", "ABC", 1, -1, 0},
      {"shorter than the key", "AB", "ABC", 1, -1, 0},
      {"absent", FileWith(9000, kLongKey, {}), kLongKey, 1, -1, 0},
      {"in two far windows", FileWith(9000, kLongKey, {100, 8976}), kLongKey, 2, 8975, 2},
      {"one byte past the first window", FileWith(6000, kLongKey, {4073}), kLongKey, 1, 4072, 1},
      {"ending the file", FileWith(4200, kLongKey, {4176}), kLongKey, 1, 4175, 1},
      // A one-byte key moves past each occurrence, so none is counted twice.
      {"one-byte key", "xAAA", "A", 3, 2, 3},
  };
  TemporaryDirectory directory;
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path path = directory.Path / "searched";
    WriteWholeFile(path, c.content);
    FileHandle file;
    ASSERT_TRUE(OpenBinaryFile(file, path.string()));
    EXPECT_EQ(FindOccurrence(file, c.n, c.key), c.position);
    EXPECT_EQ(CountOccurrences(file, c.key), c.count);
  }
}

// The failure a search met, counting or finding.
IoFailure FailureOfSearch(const FileHandle& file, bool counting) {
  return FailureOf([&] {
    if (counting) {
      static_cast<void>(CountOccurrences(file, "ABC"));
    } else {
      static_cast<void>(FindOccurrence(file, 1, "ABC"));
    }
  });
}

TEST(FindOccurrence, ThrowsWhenTheFileCannotBeMeasuredOrRead) {
  TemporaryDirectory directory;
  for (const bool counting : {false, true}) {
    SCOPED_TRACE(counting ? "CountOccurrences" : "FindOccurrence");
    FileHandle none;  // no descriptor: its size cannot be had
    EXPECT_EQ(FailureOfSearch(none, counting).ErrorNumber, EBADF);
    FileHandle folder;  // a directory has a size (on POSIX systems) but no bytes to read
    ASSERT_TRUE(OpenFile(folder, directory.Path.string(), OpenMode::ReadOnly).Succeeded);
    if (FactsOfFile(folder).Size > 0) {
      const IoFailure failure = FailureOfSearch(folder, counting);
      EXPECT_EQ(failure.ErrorNumber, EISDIR);
      EXPECT_STREQ(failure.Location, "file search");
    } else {
      // Where a directory has no size, nothing is read: the search finds nothing.
      EXPECT_EQ(counting ? CountOccurrences(folder, "ABC") : FindOccurrence(folder, 1, "ABC"), counting ? 0 : -1);
    }
  }
}

TEST(OpenBinaryFile, OpensAnExistingFileForReadingOnly) {
  TemporaryDirectory directory;
  const std::filesystem::path path = directory.Path / "file";
  FileHandle file;
  EXPECT_FALSE(OpenBinaryFile(file, path.string()));
  EXPECT_FALSE(std::filesystem::exists(path));
  WriteWholeFile(path, "kept");
  ASSERT_TRUE(OpenBinaryFile(file, path.string()));
  EXPECT_FALSE(WriteFileAt(file, 0, "x", 1).Succeeded);
  EXPECT_EQ(ReadWholeFile(path), "kept");
}

TEST(OpenBinaryFile, RefusesADirectory) {
  TemporaryDirectory directory;
  FileHandle file;
  EXPECT_FALSE(OpenBinaryFile(file, directory.Path.string()));
  EXPECT_EQ(file.Descriptor, -1);
}

TEST(OpenBinaryFile, UsesALongNameWhole) {
  TemporaryDirectory directory;
  const std::string name(200, 'n');  // far beyond the old 79-character cut
  WriteWholeFile(directory.Path / name, "whole");
  FileHandle file;
  ASSERT_TRUE(OpenBinaryFile(file, (directory.Path / name).string()));
  char bytes[8] = {};
  std::uint16_t bytesRead = 0;
  ASSERT_TRUE(ReadBlockAt(file, 0, bytes, sizeof bytes, bytesRead));
  EXPECT_EQ(std::string(bytes, bytesRead), "whole");
}

struct ReadCase {
  std::int32_t position;
  bool reached;
  std::uint16_t bytesRead;  // 99 stands for "left as it was"
  const char* bytes;
};
constexpr ReadCase kReadCases[] = {
    {0, true, 4, "0123"},
    {7, true, 3, "789"},  // cut by the end of the file
    {10, true, 0, ""},    // at the end
    {5000, true, 0, ""},  // past the end: nothing there, but reachable
    {-1, false, 99, ""},  // before the start
    {INT32_MIN, false, 99, ""},
};

TEST(ReadBlockAt, ReadsWhatIsThereAndRefusesPositionsBeforeTheStart) {
  TemporaryDirectory directory;
  const std::filesystem::path path = directory.Path / "digits";
  WriteWholeFile(path, "0123456789");
  FileHandle file;
  ASSERT_TRUE(OpenBinaryFile(file, path.string()));
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.position);
    char bytes[4] = {};
    std::uint16_t bytesRead = 99;
    EXPECT_EQ(ReadBlockAt(file, c.position, bytes, sizeof bytes, bytesRead), c.reached);
    EXPECT_EQ(bytesRead, c.bytesRead);
    if (c.reached) {
      EXPECT_EQ(std::string(bytes, bytesRead), c.bytes);
    }
  }
}

}  // namespace
}  // namespace krono
