// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/numbers.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace krono {
namespace {

// The value of `c` as a digit of base 16 (or of base 10 when `hexadecimal` is false), or -1.
std::int32_t DigitValueOf(char32_t c, bool hexadecimal) {
  if (c >= U'0' && c <= U'9') return static_cast<std::int32_t>(c - U'0');
  if (!hexadecimal) return -1;
  if (c >= U'A' && c <= U'F') return static_cast<std::int32_t>(c - U'A') + 10;
  if (c >= U'a' && c <= U'f') return static_cast<std::int32_t>(c - U'a') + 10;
  return -1;
}

// A text position as the 16-bit field keeps it; texts are far shorter than 32767.
std::int16_t PositionOf(std::size_t index) {
  return static_cast<std::int16_t>(std::min<std::size_t>(index, 32767));
}

ParsedNumber FailureAt(std::size_t index) { return ParsedNumber{0, PositionOf(index + 1)}; }

}  // namespace

// Grammar, with positions counted in the text as passed in:
//   number  = blank* [ "+" | "-" ] ( decimal | "$" hex )
//   decimal = digit+              magnitude at most 2147483647
//   hex     = hexdigit+           at most 32 bits; $80000000..$FFFFFFFF are negative
// The sign applies last, so "-$FFFFFFFF" gives 1.
ParsedNumber ParseNumber(const ShortString& text) {
  std::size_t index = 0;
  while (index < text.size() && text[index] == kBlank) ++index;
  if (index == text.size()) return FailureAt(index);
  bool negative = false;
  if (text[index] == U'+' || text[index] == U'-') {
    negative = text[index] == U'-';
    ++index;
    if (index == text.size()) return FailureAt(index);
  }
  const bool hexadecimal = text[index] == U'$';
  if (hexadecimal) {
    ++index;
    if (index == text.size()) return FailureAt(index);
  }
  std::uint32_t magnitude = 0;
  for (; index < text.size(); ++index) {
    const std::int32_t digit = DigitValueOf(text[index], hexadecimal);
    if (digit < 0) return FailureAt(index);
    if (hexadecimal) {
      if (magnitude > 0x0FFFFFFFu) return FailureAt(index);  // a ninth significant digit
      magnitude = magnitude * 16u + static_cast<std::uint32_t>(digit);
    } else {
      if (magnitude > (2147483647u - static_cast<std::uint32_t>(digit)) / 10u) {
        return FailureAt(index);
      }
      magnitude = magnitude * 10u + static_cast<std::uint32_t>(digit);
    }
  }
  // Hexadecimal values are 32-bit patterns; negating one wraps as two's complement does.
  const std::uint32_t bits = negative ? 0u - magnitude : magnitude;
  return ParsedNumber{static_cast<std::int32_t>(bits), 0};
}

ShortString FormatNumber(std::int32_t value, std::int16_t width) {
  ShortString text;
  AppendNumber(text, value, width);
  return text;
}

void AppendNumber(ShortString& text, std::int64_t value, std::int16_t width) {
  // The magnitude in 64 unsigned bits: that of INT64_MIN has no signed form.
  const bool negative = value < 0;
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  // Made from the end of a buffer, with the blanks of the usual widths before it, and
  // appended in one piece: a result line holds nine numbers.
  char32_t digits[40];
  char32_t* first = std::end(digits);
  do {
    *--first = static_cast<char32_t>(U'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) *--first = U'-';
  const auto count = std::end(digits) - first;  // at most 20
  const std::int16_t target = std::min(width, kMaxTextLength);
  if (count < target) {
    const std::ptrdiff_t blanks = target - count;
    if (blanks <= first - std::begin(digits)) {
      first -= blanks;
      std::fill_n(first, blanks, kBlank);
    } else {
      text.append(static_cast<std::size_t>(blanks), kBlank);
    }
  }
  text.append(first, static_cast<std::size_t>(std::end(digits) - first));
}

}  // namespace krono
