// SPDX-License-Identifier: GPL-3.0-or-later
#include "selfconfig/settings_block.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "platform/program_image.h"
#include "selfconfig/block_io.h"

namespace krono {

// The block as the program file carries it, in its initialised data. It is the only place
// where the marker's bytes are written: other files see just the declaration, and the block
// is read through volatile, so no compiler can copy its bytes into code as constants, where
// a search could find them first. It is kept even where nothing seems to use it.
extern const volatile SettingsBlock kStoredSettings;

[[gnu::used]] constinit const volatile SettingsBlock kStoredSettings = {
    kSettingsMarkerLength,
    {'\xEB', '\x1F', '\x83', '\xCE', '\xE4', '\xEB', '\xB3', '\x07', '\xFE', '\x04', '\x89', '\xCA',
     '\xEB', '\x1F', '\x83', '\xCE', '\xE4', '\xEB', '\xB3', '\x07', '\xFE', '\x04', '\x89', '\xCA'},
    10,
    {'$', 'K', 'R', 'O', 'N', 'O', '.', 'D', 'A', 'T'},
    kReservedTextLength,
    {'-', '-', '-', '-', '-', '-', '-', '-', '-', '-'},
};

namespace {

// The leading bytes of a program file are its header and table of segments: a few hundred
// bytes, never more than this.
constexpr std::uint16_t kMaxLeadingBytes = 4096;

enum class OwnPlace { Taken, Refused, NotThere };

// A block stored where it belongs is taken when it is whole and its lengths are in range;
// it is refused otherwise, and the values in force stay.
[[nodiscard]] OwnPlace TakeStoredBlock(const SettingsBlock& stored, std::uint16_t bytesRead,
                                       SettingsBlock& block) {
  if (bytesRead != kSettingsBlockSize) return OwnPlace::Refused;
  if (!SettingsBlockIsValid(stored) || MarkerOf(stored) != MarkerOf(block)) return OwnPlace::Refused;
  block = stored;
  return OwnPlace::Taken;
}

// The file of a running program holds the block where the image was loaded from, and the
// marker nowhere else; so a file laid out like the image (the same leading bytes) that shows
// the marker at that place holds there the very block a search from its start would find
// first. Two reads instead of a search through the whole file. Any other file, and one that
// does not show the marker there (a packed program, one with an appended block), is
// searched.
[[nodiscard]] OwnPlace LoadBlockAtOwnPlace(const FileHandle& file, SettingsBlock& block) {
  const ImagePlace place = PlaceInProgramFile(&kStoredSettings);
  if (!place.Known || place.LeadingBytes.size() > kMaxLeadingBytes ||
      place.FileOffset > std::numeric_limits<std::int32_t>::max() - kSettingsBlockSize) {
    return OwnPlace::NotThere;
  }
  char leading[kMaxLeadingBytes];
  const auto leadingLength = static_cast<std::uint16_t>(place.LeadingBytes.size());
  std::uint16_t bytesRead = 0;
  if (!ReadBlockAt(file, 0, leading, leadingLength, bytesRead) || bytesRead != leadingLength ||
      place.LeadingBytes != std::string_view(leading, leadingLength)) {
    return OwnPlace::NotThere;
  }
  SettingsBlock stored = block;
  if (!ReadBlockAt(file, static_cast<std::int32_t>(place.FileOffset), &stored, kSettingsBlockSize, bytesRead) ||
      bytesRead < 1 + kSettingsMarkerLength) {
    return OwnPlace::NotThere;
  }
  const std::string_view marker = MarkerOf(block);
  if (std::string_view(stored.SettingsMarker.data(), stored.SettingsMarker.size()).substr(0, marker.size()) !=
      marker) {
    return OwnPlace::NotThere;
  }
  return TakeStoredBlock(stored, bytesRead, block);
}

}  // namespace

SettingsBlock BuiltInSettings() {
  SettingsBlock block;
  const auto* stored = reinterpret_cast<const volatile unsigned char*>(&kStoredSettings);
  auto* copy = reinterpret_cast<unsigned char*>(&block);
  for (std::size_t index = 0; index < sizeof block; ++index) copy[index] = stored[index];
  return block;
}

std::string_view MarkerOf(const SettingsBlock& block) {
  const std::size_t length = std::min<std::size_t>(block.MarkerLength, block.SettingsMarker.size());
  return std::string_view(block.SettingsMarker.data(), length);
}

std::string AnnotationPathOf(const SettingsBlock& block) {
  const std::size_t length = std::min<std::size_t>(block.PathLength, block.AnnotationPath.size());
  return std::string(block.AnnotationPath.data(), length);
}

bool SetAnnotationPath(SettingsBlock& block, std::string_view path) {
  if (path.size() > block.AnnotationPath.size()) return false;
  // The bytes after the path are cleared, so a shorter path leaves nothing of a longer one.
  block.AnnotationPath.fill('\0');
  std::copy(path.begin(), path.end(), block.AnnotationPath.begin());
  block.PathLength = static_cast<std::uint8_t>(path.size());
  return true;
}

bool SettingsBlockIsValid(const SettingsBlock& block) {
  return block.MarkerLength == kSettingsMarkerLength && block.PathLength <= kMaxAnnotationPathLength &&
         block.ReservedLength <= kReservedTextLength;
}

void LoadSettings(const std::string& executablePath, SettingsBlock& block) {
  if (executablePath.empty()) return;
  FileHandle file;
  if (!OpenBinaryFile(file, executablePath)) return;
  if (LoadBlockAtOwnPlace(file, block) != OwnPlace::NotThere) return;

  // The first stored block, wherever it is. A block cut short by the end of the file, or one
  // whose lengths are out of range, holds no setting that could be trusted: the values in
  // force stay.
  const std::string key(MarkerOf(block));
  if (CountOccurrences(file, key) == 0) return;
  const std::int32_t position = FindOccurrence(file, 1, key);
  if (position < 0) return;
  SettingsBlock stored = block;
  std::uint16_t bytesRead = 0;
  if (!ReadBlockAt(file, position, &stored, kSettingsBlockSize, bytesRead)) return;
  static_cast<void>(TakeStoredBlock(stored, bytesRead, block));
}

}  // namespace krono
