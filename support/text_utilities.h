#pragma once

#include <cstdint>

#include "support/value_conversions.h"

namespace krono {

// The text with the 26 letters a-z turned into A-Z; every other character, Greek letters
// included, stays as it is.
[[nodiscard]] ShortString UpperCaseText(const ShortString& text);

// The text filled on the right with `fill` to exactly `width` characters, or cut to its
// first `width`; a width of 0 or less gives the empty text, one above 255 fills to 255.
[[nodiscard]] ShortString PadRight(const ShortString& text, std::int16_t width, char32_t fill);

// The text with every run of blanks reduced to one and no blank at either end. Only the
// blank (code 32) counts; a TAB is an ordinary character.
[[nodiscard]] ShortString CollapseSpaces(const ShortString& text);

// The text without the blanks at its start.
[[nodiscard]] ShortString TrimLeft(const ShortString& text);

// Forward (`forward` true): the position just after the first run of `sought` that begins
// after `start`, or the length + 1 when there is none or the run reaches the end.
// Backward: the position just after the nearest `sought` before `start`, passing over a run
// of it that ends right before `start`; 1 when there is none. Positions are 1-based.
// "C:\UTIL\KRONO.EXE" backward for "\" from 17 gives 9.
[[nodiscard]] std::int16_t ScanForChar(const ShortString& text, char32_t sought, bool forward,
                                       std::int16_t start);

}  // namespace krono
