#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace krono {

// A text of at most 255 characters. Each element is one Unicode character, which takes
// one screen column; every limit of "N characters" counts these, never bytes. Operations
// that build a text keep its first 255 characters.
using ShortString = std::u32string;

inline constexpr std::int16_t kMaxTextLength = 255;

// The text cut to its first `limit` characters (255 unless a field is declared shorter).
[[nodiscard]] ShortString CappedText(const ShortString& text, std::int16_t limit = kMaxTextLength);

// `first` followed by as much of `second` as still fits in 255 characters.
[[nodiscard]] ShortString JoinText(const ShortString& first, const ShortString& second);

// The outcome of reading a number: ErrorPosition 0 means success; otherwise it is the
// 1-based position of the character at which the rule failed (the length + 1 when a
// digit was still required at the end) and Value is 0.
struct ParsedNumber {
  std::int32_t Value = 0;
  std::int16_t ErrorPosition = 0;
};

// Reads an optional run of leading blanks, one optional sign, then decimal digits, or "$"
// and hexadecimal digits (32 bits, two's complement). The digits must reach the end of the
// text. "  42" gives 42; "12a" fails at 3; "2147483648" fails at 10; "$FFFFFFFF" gives -1.
[[nodiscard]] ParsedNumber ParseNumber(const ShortString& text);

// The decimal digits of `value`, with "-" for a negative one, right-aligned with leading
// blanks to `width`; never cut. 7 in width 2 gives " 7"; 123456 in width 3 stays whole.
[[nodiscard]] ShortString FormatNumber(std::int32_t value, std::int16_t width);

// Appends what FormatNumber writes to `text`, for any 64-bit value, without a text of its
// own: a line made of many numbers is then made in one piece.
void AppendNumber(ShortString& text, std::int64_t value, std::int16_t width);

// At most `count` characters from the 1-based `index` on; an index below 1 counts as 1,
// an index past the end or a negative count gives the empty text.
[[nodiscard]] ShortString CopyText(const ShortString& text, std::int16_t index, std::int16_t count);

// Removes at most `count` characters from the 1-based `index` on; a count of 0 or less or
// an index past the end leaves the text as it is. An index below 1 removes only the part of
// the range from `index` to `index` + `count` - 1 that lies inside the text.
void DeleteText(ShortString& text, std::int16_t index, std::int16_t count);

// The 1-based position of the first occurrence of `part` in `text`; 0 when it does not
// occur, or when either text is empty.
[[nodiscard]] std::int16_t FindText(const ShortString& part, const ShortString& text);

// The words of the command line: each argument split further at every byte of code 20 hex
// or less, so a quoted "1 2" gives two words. The words keep the bytes as typed.
[[nodiscard]] std::vector<std::string> CommandWordsOf(const std::vector<std::string>& arguments);

// The n-th word (counting from 1) of `words`, or the empty text when there are fewer or n
// is below 1.
[[nodiscard]] std::string CommandWord(const std::vector<std::string>& words, std::int32_t n);

// How many words there are: every one counts, however many the command line holds.
[[nodiscard]] std::int32_t CommandWordCount(const std::vector<std::string>& words);

}  // namespace krono
