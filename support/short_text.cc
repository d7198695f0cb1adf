// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/short_text.h"

#include <cstddef>

namespace krono {

// Builds, cuts and cleans short texts, returning a new text each time and leaving its arguments
// alone. The limit is tested before the cast, since a negative one would turn into a huge size.
ShortString CappedText(const ShortString& text, std::int16_t limit) {
  if (limit <= 0) return ShortString();
  return text.substr(0, static_cast<std::size_t>(limit));
}

ShortString JoinText(const ShortString& first, const ShortString& second) {
  ShortString joined = CappedText(first);
  // The first text is already capped, so this cannot wrap below zero: 250 characters leave room
  // for 5.
  const std::size_t room = static_cast<std::size_t>(kMaxTextLength) - joined.size();
  joined.append(second, 0, room);
  return joined;
}

ShortString CopyText(const ShortString& text, std::int16_t index, std::int16_t count) {
  const std::size_t from = index < 1 ? 0 : static_cast<std::size_t>(index - 1);
  // substr throws for a start past the end, so that case is answered here.
  if (count < 0 || from >= text.size()) return ShortString();
  return text.substr(from, static_cast<std::size_t>(count));
}

ShortString UpperCaseText(const ShortString& text) {
  ShortString upper = text;
  for (char32_t& c : upper) {
    if (c >= U'a' && c <= U'z') c = c - U'a' + U'A';
  }
  return upper;
}

ShortString CollapseSpaces(const ShortString& text) {
  ShortString collapsed;
  collapsed.reserve(text.size());
  for (const char32_t c : text) {
    if (c == kBlank && !collapsed.empty() && collapsed.back() == kBlank) continue;
    collapsed.push_back(c);
  }
  // The loop has left at most one blank at either end, so removing one is enough. A lone blank is
  // gone after this step, hence the second test for empty.
  if (!collapsed.empty() && collapsed.back() == kBlank) collapsed.pop_back();
  if (!collapsed.empty() && collapsed.front() == kBlank) collapsed.erase(0, 1);
  return collapsed;
}

ShortString TrimLeft(const ShortString& text) {
  const std::size_t first = text.find_first_not_of(kBlank);
  if (first == ShortString::npos) return ShortString();
  return text.substr(first);
}

}  // namespace krono
