// SPDX-License-Identifier: GPL-3.0-or-later
// The settings load on any program file: arbitrary bytes, with the real marker placed at
// positions taken from the input (up to three times, with or without its length byte, cut
// by the file's end or not), across the search windows' edges. What the load keeps is
// checked against a plain reading of the bytes, and the count and the n-th block against
// a plain search. Some inputs then store a new block and check the rewritten file byte for
// byte, and that the next load finds the block that was stored.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "selfconfig/block_io.h"
#include "selfconfig/settings_block.h"
#include "selfconfig/setup_command.h"

namespace krono {
namespace {

constexpr std::size_t kBlockSize = kSettingsBlockSize;
constexpr std::size_t kPathLengthOffset = 25;
constexpr std::size_t kReservedLengthOffset = 153;
// Three search windows and a little more, so that markers reach every kind of window edge.
constexpr std::uint32_t kMaxFileLength = 3 * kSearchWindowSize + 300;

std::string_view BytesOf(const SettingsBlock& block) {
  return std::string_view(reinterpret_cast<const char*>(&block), kBlockSize);
}

// The positions of the occurrences as the search counts them: the next one is looked for
// from the last byte of the one before (from the next byte for a one-byte key).
std::vector<std::size_t> OccurrencesOf(std::string_view bytes, std::string_view key) {
  std::vector<std::size_t> found;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = bytes.find(key, from);
    if (at == std::string_view::npos) return found;
    found.push_back(at);
    from = at + std::max<std::size_t>(key.size() - 1, 1);
  }
}

// The block stored at the occurrence at `at`, when the file holds all of it; it starts at
// the length byte just before the marker.
bool StoredBlockAt(std::string_view bytes, std::size_t at, SettingsBlock& block) {
  if (at < 1 || at - 1 + kBlockSize > bytes.size()) return false;
  std::memcpy(&block, bytes.data() + at - 1, kBlockSize);
  return true;
}

bool LengthsInRange(std::string_view stored) {
  return static_cast<unsigned char>(stored[0]) == kSettingsMarkerLength &&
         static_cast<unsigned char>(stored[kPathLengthOffset]) <= kMaxAnnotationPathLength &&
         static_cast<unsigned char>(stored[kReservedLengthOffset]) <= kReservedTextLength;
}

}  // namespace
}  // namespace krono

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace krono;
  FuzzedDataProvider input(data, size);
  const SettingsBlock builtIn = BuiltInSettings();
  const std::string marker(MarkerOf(builtIn));

  const std::uint32_t fileLength = input.ConsumeIntegralInRange<std::uint32_t>(0, kMaxFileLength);
  const char filler = input.ConsumeIntegral<char>();
  const int markerCount = input.ConsumeIntegralInRange<int>(0, 3);
  const bool store = input.ConsumeIntegralInRange<int>(0, 3) == 0;
  const std::uint16_t n = input.ConsumeIntegralInRange<std::uint16_t>(0, 4);
  struct Placement {
    std::uint32_t Position;
    bool WithLengthByte;
    bool Grows;  // a marker running past the end lengthens the file instead of being cut
  } placements[3] = {};
  for (int index = 0; index < markerCount; ++index) {
    placements[index].Position = input.ConsumeIntegralInRange<std::uint32_t>(0, fileLength);
    placements[index].WithLengthByte = input.ConsumeBool();
    placements[index].Grows = input.ConsumeBool();
  }
  const std::string newPath = input.ConsumeRandomLengthString(kMaxAnnotationPathLength);

  std::string bytes = input.ConsumeRemainingBytesAsString();
  bytes.resize(fileLength, filler);
  for (int index = 0; index < markerCount; ++index) {
    const Placement& placement = placements[index];
    std::string placed = marker;
    std::size_t at = placement.Position;
    if (placement.WithLengthByte && at > 0) {
      placed.insert(placed.begin(), static_cast<char>(kSettingsMarkerLength));
      --at;
    }
    if (at + placed.size() > bytes.size()) {
      if (placement.Grows) {
        bytes.resize(at + placed.size(), filler);
      } else {
        placed.resize(bytes.size() - at);
      }
    }
    bytes.replace(at, placed.size(), placed);
  }

  const std::filesystem::path program = fuzz::ScratchDirectory() / "program";
  fuzz::WriteWholeFile(program, bytes);

  // The load keeps the first block when it is whole and its lengths are in range.
  const std::vector<std::size_t> found = OccurrencesOf(bytes, marker);
  SettingsBlock expected = builtIn;
  SettingsBlock first;
  if (!found.empty() && StoredBlockAt(bytes, found[0], first) && LengthsInRange(BytesOf(first))) {
    expected = first;
  }
  SettingsBlock loaded = builtIn;
  LoadSettings(program.string(), loaded);
  KRONO_FUZZ_EXPECT(BytesOf(loaded) == BytesOf(expected));
  KRONO_FUZZ_EXPECT(SettingsBlockIsValid(loaded));
  KRONO_FUZZ_EXPECT(AnnotationPathOf(loaded).size() <= kMaxAnnotationPathLength);

  FileHandle file;
  KRONO_FUZZ_EXPECT(OpenBinaryFile(file, program.string()));
  KRONO_FUZZ_EXPECT(CountOccurrences(file, marker) == static_cast<std::int32_t>(found.size()));
  // The n-th occurrence is found at the byte before it, where its length byte would be.
  const bool nthPlaced = n >= 1 && n <= found.size() && found[n - 1] >= 1;
  KRONO_FUZZ_EXPECT(FindOccurrence(file, n, marker) ==
                    (nthPlaced ? static_cast<std::int32_t>(found[n - 1] - 1) : -1));
  file = FileHandle();

  if (!store) return 0;
  SettingsBlock changed = builtIn;
  KRONO_FUZZ_EXPECT(SetAnnotationPath(changed, newPath));
  const bool stored = StoreBlockAtOccurrence(ProgramFile{program.string(), IdentityOfPath(program.string())}, 1, changed);
  const std::string after = fuzz::ReadWholeFile(program);
  // Written over the first block where it begins, else appended.
  // A marker at the file's very first byte has no room for its length byte: it is no block
  // the load would read, so a block stored after it would never be found.
  const bool replaces = !found.empty() && found[0] >= 1;
  KRONO_FUZZ_EXPECT(stored == (found.empty() || replaces));
  if (stored) {
    const std::size_t at = replaces ? found[0] - 1 : bytes.size();
    std::string rewritten = bytes.substr(0, at) + std::string(BytesOf(changed));
    if (at + kBlockSize < bytes.size()) rewritten += bytes.substr(at + kBlockSize);
    KRONO_FUZZ_EXPECT(after == rewritten);
    SettingsBlock reloaded = builtIn;
    LoadSettings(program.string(), reloaded);
    KRONO_FUZZ_EXPECT(BytesOf(reloaded) == BytesOf(changed));
  } else {
    KRONO_FUZZ_EXPECT(after == bytes);
  }
  // No copy is left beside the program, whatever the outcome.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(fuzz::ScratchDirectory())) {
    ++entries;
  }
  KRONO_FUZZ_EXPECT(entries == 1);
  return 0;
}
