// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace krono {

// A text of at most 255 characters. Each element is one Unicode character, which takes
// one screen column; every limit of "N characters" counts these, never bytes. Operations
// that build a text keep its first 255 characters.
using ShortString = std::u32string;

inline constexpr std::int16_t kMaxTextLength = 255;

// The blank, code 32 alone: a TAB is never one.
inline constexpr char32_t kBlank = U' ';

// The text cut to its first `limit` characters (255 unless a field is declared shorter).
[[nodiscard]] ShortString CappedText(const ShortString& text, std::int16_t limit = kMaxTextLength);

// `first` followed by as much of `second` as still fits in 255 characters.
[[nodiscard]] ShortString JoinText(const ShortString& first, const ShortString& second);

// At most `count` characters from the 1-based `index` on; an index below 1 counts as 1,
// an index past the end or a negative count gives the empty text.
[[nodiscard]] ShortString CopyText(const ShortString& text, std::int16_t index, std::int16_t count);

// The text with the 26 letters a-z turned into A-Z; every other character, Greek letters
// included, stays as it is.
[[nodiscard]] ShortString UpperCaseText(const ShortString& text);

// The text with every run of blanks reduced to one and no blank at either end. Only the
// blank (code 32) counts; a TAB is an ordinary character.
[[nodiscard]] ShortString CollapseSpaces(const ShortString& text);

// The text without the blanks at its start.
[[nodiscard]] ShortString TrimLeft(const ShortString& text);

}  // namespace krono
