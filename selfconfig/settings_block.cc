#include "selfconfig/settings_block.h"

#include <algorithm>
#include <cstddef>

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

constexpr std::uint16_t kBlockSize = sizeof(SettingsBlock);  // 164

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

void LoadSettings(const std::string& executablePath, SettingsBlock& block, RunOutputs& outputs) {
  if (executablePath.empty()) return;
  if (CountOccurrencesInFile(executablePath, MarkerOf(block), outputs) == 0) return;
  // A block cut short by the end of the file, or one whose lengths are out of range, holds
  // no setting that could be trusted: the values in force stay.
  SettingsBlock stored = block;
  if (!LoadBlockAtOccurrence(executablePath, 1, stored, outputs)) return;
  if (!SettingsBlockIsValid(stored) || MarkerOf(stored) != MarkerOf(block)) return;
  block = stored;
}

std::int32_t CountOccurrencesInFile(const std::string& path, std::string_view key, RunOutputs& outputs) {
  FileHandle file;
  if (!OpenBinaryFile(file, path, 0)) return 0;
  return CountOccurrences(file, key, outputs);
}

bool LoadBlockAtOccurrence(const std::string& path, std::uint16_t n, SettingsBlock& block,
                           RunOutputs& outputs) {
  FileHandle file;
  if (!OpenBinaryFile(file, path, 0)) return false;
  const std::string key(MarkerOf(block));
  const std::int32_t position = FindOccurrence(file, n, key, outputs);
  if (position < 0) return false;
  std::uint16_t bytesRead = 0;
  if (!ReadBlockAt(file, position, &block, kBlockSize, bytesRead, outputs)) return false;
  return bytesRead == kBlockSize;
}

}  // namespace krono
