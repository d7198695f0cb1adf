#include "support/text_utilities.h"

#include <algorithm>
#include <cstddef>

namespace krono {
namespace {

constexpr char32_t kBlank = U' ';

// The character at the 1-based `position`, which must lie inside the text.
char32_t CharacterAt(const ShortString& text, std::int32_t position) {
  return text[static_cast<std::size_t>(position - 1)];
}

}  // namespace

ShortString UpperCaseText(const ShortString& text) {
  ShortString upper = text;
  for (char32_t& c : upper) {
    if (c >= U'a' && c <= U'z') c = c - U'a' + U'A';
  }
  return upper;
}

ShortString PadRight(const ShortString& text, std::int16_t width, char32_t fill) {
  if (width <= 0) return ShortString();
  const std::size_t length = static_cast<std::size_t>(std::min(width, kMaxTextLength));
  ShortString padded = text.substr(0, length);
  padded.resize(length, fill);
  return padded;
}

ShortString CollapseSpaces(const ShortString& text) {
  ShortString collapsed;
  collapsed.reserve(text.size());
  for (const char32_t c : text) {
    if (c == kBlank && !collapsed.empty() && collapsed.back() == kBlank) continue;
    collapsed.push_back(c);
  }
  if (!collapsed.empty() && collapsed.back() == kBlank) collapsed.pop_back();
  if (!collapsed.empty() && collapsed.front() == kBlank) collapsed.erase(0, 1);
  return collapsed;
}

ShortString TrimLeft(const ShortString& text) {
  const std::size_t first = text.find_first_not_of(kBlank);
  if (first == ShortString::npos) return ShortString();
  return text.substr(first);
}

// Positions beyond the end of the text hold no character, so they never match `sought`;
// a backward scan from beyond the end therefore starts at the last character.
std::int16_t ScanForChar(const ShortString& text, char32_t sought, bool forward,
                         std::int16_t start) {
  const std::int32_t length = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), 32766));
  if (forward) {
    std::int32_t p = std::max<std::int32_t>(std::int32_t{start} + 1, 1);
    while (p <= length && CharacterAt(text, p) != sought) ++p;
    while (p <= length && CharacterAt(text, p) == sought) ++p;
    return static_cast<std::int16_t>(std::min(p, length + 1));  // [1, length + 1]
  }
  std::int32_t p = std::int32_t{start} - 1;
  if (p < 1 || length == 0) return 1;
  if (p > length) {
    p = length;
  } else if (CharacterAt(text, p) == sought) {
    while (p > 1 && CharacterAt(text, p) == sought) --p;
  }
  while (p > 1 && CharacterAt(text, p) != sought) --p;
  return CharacterAt(text, p) == sought ? static_cast<std::int16_t>(p + 1) : std::int16_t{1};
}

}  // namespace krono
