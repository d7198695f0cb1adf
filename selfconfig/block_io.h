// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace krono {

// Files are searched one window of this many bytes at a time.
inline constexpr std::int32_t kSearchWindowSize = 4096;

// Opens the existing file at `path`, whole, for reading its bytes. False when nothing was
// opened, and for anything but a plain file (a directory opens, but holds no bytes to read).
[[nodiscard]] bool OpenBinaryFile(FileHandle& file, const std::string& path);

// Reads up to `count` bytes at `position` into `buffer`; `bytesRead` tells how many (fewer
// at the end of the file, none past it). False, with `bytesRead` untouched, when the
// position cannot be reached: a negative one, before the file's start. A failure of the
// read itself throws an IoFailure at "file search".
[[nodiscard]] bool ReadBlockAt(const FileHandle& file, std::int32_t position, void* buffer,
                               std::uint16_t count, std::uint16_t& bytesRead);

// The 0-based offset of the first occurrence of `key` wholly inside the first `count` bytes
// of `buffer`; -1 when there is none, when `count` is 0 or when the key is empty.
[[nodiscard]] std::int16_t FindInBuffer(const void* buffer, std::uint16_t count, std::string_view key);

// The position of the byte just before the n-th occurrence (from 1) of `key` in the file,
// where a stored length-prefixed key begins; -1 when there are fewer than n, when n is 0,
// or when the key stands at offset 0. Consecutive occurrences may share one byte ("ABA"
// twice in "ABABA"); a one-byte key is found once per byte. Keys of 1 to 255 bytes are
// searched, in the first 2^31 - 1 bytes of the file. A failure to get the size or read a
// window throws an IoFailure.
[[nodiscard]] std::int32_t FindOccurrence(const FileHandle& file, std::uint16_t n, std::string_view key);

// How many occurrences of `key` the file holds, counted as FindOccurrence counts them; 0 for
// an empty file. Failures end the run as above.
[[nodiscard]] std::int32_t CountOccurrences(const FileHandle& file, std::string_view key);

}  // namespace krono
