// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/path_list.h"

#include <cstddef>
#include <string_view>

namespace krono {
namespace {

constexpr char16_t kSeparator = u';';

// The text without its trailing "\" characters: "C:\KRONO\" and "C:\KRONO" are one folder.
std::u16string_view WithoutTrailingBackslashes(std::u16string_view text) {
  while (!text.empty() && text.back() == u'\\') text.remove_suffix(1);
  return text;
}

char16_t AsciiLowerCase(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit; }

bool NamesFolder(std::u16string_view entry, std::u16string_view folder) {
  entry = WithoutTrailingBackslashes(entry);
  folder = WithoutTrailingBackslashes(folder);
  if (entry.empty() || entry.size() != folder.size()) return false;
  for (std::size_t index = 0; index < entry.size(); ++index) {
    if (AsciiLowerCase(entry[index]) != AsciiLowerCase(folder[index])) return false;
  }
  return true;
}

}  // namespace

bool PathHoldsFolder(const std::u16string& path, const std::u16string& folder) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path.find(kSeparator, start);
    const std::size_t length = end == std::u16string::npos ? std::u16string::npos : end - start;
    if (NamesFolder(std::u16string_view(path).substr(start, length), folder)) return true;
    if (end == std::u16string::npos) return false;
    start = end + 1;
  }
}

std::u16string PathWithFolder(const std::u16string& path, const std::u16string& folder) {
  if (PathHoldsFolder(path, folder)) return path;
  if (path.empty()) return folder;
  if (path.back() == kSeparator) return path + folder + kSeparator;
  return path + kSeparator + folder;
}

std::u16string PathWithoutFolder(const std::u16string& path, const std::u16string& folder) {
  std::u16string kept;
  bool anyKept = false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path.find(kSeparator, start);
    const std::size_t length = end == std::u16string::npos ? std::u16string::npos : end - start;
    const std::u16string_view entry = std::u16string_view(path).substr(start, length);
    if (!NamesFolder(entry, folder)) {
      if (anyKept) kept += kSeparator;
      kept += entry;
      anyKept = true;
    }
    if (end == std::u16string::npos) return kept;
    start = end + 1;
  }
}

}  // namespace krono
