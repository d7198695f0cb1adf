// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>


namespace krono {

inline constexpr std::uint8_t kSettingsMarkerLength = 24;
inline constexpr std::uint8_t kMaxAnnotationPathLength = 127;  // bytes
inline constexpr std::uint8_t kReservedTextLength = 10;

// The program's one setting, stored inside its own executable with the same 164-byte layout
// as in memory. It is found by the marker, a 12-byte sequence written twice, which occurs
// nowhere else in the executable; every text is a length byte and its characters.
struct SettingsBlock {
  std::uint8_t MarkerLength = 0;                    // 24
  std::array<char, 24> SettingsMarker{};
  std::uint8_t PathLength = 0;                      // 0..127; 0 means no annotation file
  std::array<char, 127> AnnotationPath{};           // the bytes as typed; "$" = the program's directory
  std::uint8_t ReservedLength = 0;                  // 10
  std::array<char, 10> ReservedText{};              // "----------", never interpreted
};
inline constexpr std::uint16_t kSettingsBlockSize = 164;
static_assert(sizeof(SettingsBlock) == kSettingsBlockSize, "the stored layout has no padding");

// The block of a freshly built program, with the default path "$KRONO.DAT". This is the
// only copy of the marker in the program: searches use the marker of a copy of it.
[[nodiscard]] SettingsBlock BuiltInSettings();

// The marker of a block as the bytes searched for: its length byte's count of characters.
[[nodiscard]] std::string_view MarkerOf(const SettingsBlock& block);

// The stored path as bytes.
[[nodiscard]] std::string AnnotationPathOf(const SettingsBlock& block);

// Stores `path` as the annotation path; false, with the block unchanged, when it is longer
// than 127 bytes.
[[nodiscard]] bool SetAnnotationPath(SettingsBlock& block, std::string_view path);

// Whether the length bytes are in range: marker 24, path at most 127, reserved at most 10.
[[nodiscard]] bool SettingsBlockIsValid(const SettingsBlock& block);

// Replaces `block` by the first block stored in the executable at `executablePath`, when
// there is one, it is whole and its length bytes are in range; otherwise `block` stays.
// A failure to get the file's size or read it throws an IoFailure.
void LoadSettings(const std::string& executablePath, SettingsBlock& block);

}  // namespace krono
