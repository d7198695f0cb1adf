// SPDX-License-Identifier: GPL-3.0-or-later
#include "selfconfig/block_io.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <utility>

#include "support/io_failure.h"

namespace krono {
namespace {

// How a run-time failure report names a failed read or size query of a searched file.
constexpr const char* kSearchLocation = "file search";

// Keys longer than this would leave windows that barely move; no text is longer.
constexpr std::size_t kMaxKeyLength = 255;

// Positions are 32-bit, so only that much of a file can be searched or addressed.
constexpr std::int64_t kMaxSearchedSize = std::numeric_limits<std::int32_t>::max();

// Where a search stopped: the occurrences seen, and the file offset of the last one seen.
struct SearchOutcome {
  std::int32_t Found = 0;
  std::int64_t LastOffset = -1;
  bool WindowUnreadable = false;
};

// Walks the file window by window and stops at the `wanted`-th occurrence of `key` (0 means
// count them all). Consecutive windows share L + 1 bytes, so a key crossing a window's end
// lies whole in the next one; after an occurrence the search goes on from its last byte, so
// one sharing exactly that byte is seen too.
[[nodiscard]] SearchOutcome SearchFile(const FileHandle& file, std::int32_t wanted, std::string_view key) {
  SearchOutcome outcome;
  const FileFacts facts = FactsOfFile(file);
  if (!facts.Known) throw IoFailure{facts.ErrorNumber, kSearchLocation};
  if (key.empty() || key.size() > kMaxKeyLength) return outcome;

  const std::int64_t size = std::min(facts.Size, kMaxSearchedSize);
  const auto length = static_cast<std::int64_t>(key.size());  // [1, 255]
  // One byte past a found key at least, so that a one-byte key cannot be found twice.
  const std::int64_t stepPastOccurrence = std::max<std::int64_t>(length - 1, 1);
  std::array<char, kSearchWindowSize> window{};
  std::int64_t start = 0;
  while (start < size) {
    std::uint16_t bytesRead = 0;
    if (!ReadBlockAt(file, static_cast<std::int32_t>(start), window.data(), kSearchWindowSize, bytesRead)) {
      outcome.WindowUnreadable = true;
      return outcome;
    }
    const std::int16_t offset = FindInBuffer(window.data(), bytesRead, key);
    if (offset < 0) {
      start += kSearchWindowSize - (length + 1);
      continue;
    }
    ++outcome.Found;
    outcome.LastOffset = start + offset;
    if (outcome.Found == wanted) return outcome;
    start += offset + stepPastOccurrence;
  }
  return outcome;
}

}  // namespace

bool OpenBinaryFile(FileHandle& file, const std::string& path) {
  FileHandle opened;
  if (!OpenFile(opened, path, OpenMode::ReadOnly).Succeeded) return false;
  // A directory opens for reading but has no bytes to read; it is not a binary file.
  const FileFacts facts = FactsOfFile(opened);
  if (!facts.Known || !facts.IsRegularFile) return false;
  file = std::move(opened);
  return true;
}

bool ReadBlockAt(const FileHandle& file, std::int32_t position, void* buffer, std::uint16_t count,
                 std::uint16_t& bytesRead) {
  // A negative position lies before the file; any other can be reached, and past the end
  // it simply yields no bytes.
  if (position < 0) return false;
  char* bytes = static_cast<char*>(buffer);
  std::int64_t total = 0;  // [0, count]
  while (total < count) {
    const ReadOutcome outcome =
        ReadFileAt(file, std::int64_t{position} + total, bytes + total, count - total);
    if (outcome.BytesRead < 0) throw IoFailure{outcome.ErrorNumber, kSearchLocation};
    if (outcome.BytesRead == 0) break;
    total += outcome.BytesRead;
  }
  bytesRead = static_cast<std::uint16_t>(total);
  return true;
}

std::int16_t FindInBuffer(const void* buffer, std::uint16_t count, std::string_view key) {
  if (count == 0 || key.empty()) return -1;
  const std::string_view bytes(static_cast<const char*>(buffer), count);
  const std::size_t offset = bytes.find(key);
  // An offset that a 16-bit result cannot hold is out of reach as well.
  constexpr auto kLastOffset = static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max());
  if (offset == std::string_view::npos || offset > kLastOffset) return -1;
  return static_cast<std::int16_t>(offset);
}

std::int32_t FindOccurrence(const FileHandle& file, std::uint16_t n, std::string_view key) {
  if (n == 0) return -1;
  const SearchOutcome outcome = SearchFile(file, n, key);
  if (outcome.WindowUnreadable || outcome.Found < n) return -1;
  // The byte before the key, where a stored length-prefixed key begins; a key at offset 0
  // has none and so gives -1, like one that is absent.
  return static_cast<std::int32_t>(outcome.LastOffset - 1);
}

std::int32_t CountOccurrences(const FileHandle& file, std::string_view key) {
  const SearchOutcome outcome = SearchFile(file, 0, key);
  if (outcome.WindowUnreadable) return 0;
  return outcome.Found;
}

}  // namespace krono
