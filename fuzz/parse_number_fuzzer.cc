// SPDX-License-Identifier: GPL-3.0-or-later
// ParseNumber on any text of up to 255 characters, checked against a plain reading of its
// grammar done in 64 bits, and against FormatNumber for what it accepts.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "support/text_encoding.h"
#include "support/numbers.h"

namespace krono {
namespace {

// The same grammar read the long way: blanks, a sign, "$" and hexadecimal digits or decimal
// digits; the first character at which the number can no longer be right is the error.
ParsedNumber ExpectedNumber(const ShortString& text) {
  std::size_t index = 0;
  while (index < text.size() && text[index] == U' ') ++index;
  bool negative = false;
  if (index < text.size() && (text[index] == U'+' || text[index] == U'-')) {
    negative = text[index] == U'-';
    ++index;
  }
  bool hexadecimal = false;
  if (index < text.size() && text[index] == U'$') {
    hexadecimal = true;
    ++index;
  }
  const auto failAt = [](std::size_t at) {
    return ParsedNumber{0, static_cast<std::int16_t>(at + 1)};
  };
  if (index == text.size()) return failAt(index);
  const std::uint64_t limit = hexadecimal ? 0xFFFFFFFFu : 2147483647u;
  const std::uint64_t base = hexadecimal ? 16 : 10;
  std::uint64_t magnitude = 0;
  for (; index < text.size(); ++index) {
    const char32_t c = text[index];
    std::uint64_t digit = 0;
    if (c >= U'0' && c <= U'9') {
      digit = c - U'0';
    } else if (hexadecimal && c >= U'A' && c <= U'F') {
      digit = c - U'A' + 10;
    } else if (hexadecimal && c >= U'a' && c <= U'f') {
      digit = c - U'a' + 10;
    } else {
      return failAt(index);
    }
    magnitude = magnitude * base + digit;
    if (magnitude > limit) return failAt(index);
  }
  const std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
  return ParsedNumber{static_cast<std::int32_t>(negative ? 0u - bits : bits), 0};
}

}  // namespace
}  // namespace krono

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace krono;
  if (size == 0) return 0;
  // The first byte picks how the rest becomes characters: as UTF-8 (any character, escaped
  // bytes included) or one character per byte, which reaches every ASCII sign cheaply.
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  ShortString text;
  if (data[0] & 1) {
    text = DecodeUtf8(bytes);
  } else {
    for (const char byte : bytes) text.push_back(static_cast<unsigned char>(byte));
  }
  text = CappedText(text);

  const ParsedNumber parsed = ParseNumber(text);
  const ParsedNumber expected = ExpectedNumber(text);
  KRONO_FUZZ_EXPECT(parsed.ErrorPosition == expected.ErrorPosition);
  KRONO_FUZZ_EXPECT(parsed.Value == expected.Value);
  KRONO_FUZZ_EXPECT(parsed.ErrorPosition >= 0 &&
                    parsed.ErrorPosition <= static_cast<std::int16_t>(text.size()) + 1);
  if (parsed.ErrorPosition == 0 && parsed.Value != INT32_MIN) {
    const std::int16_t width = static_cast<std::int16_t>(data[0] >> 1);  // [0, 127]
    const ShortString written = FormatNumber(parsed.Value, width);
    const ParsedNumber back = ParseNumber(written);
    KRONO_FUZZ_EXPECT(back.ErrorPosition == 0 && back.Value == parsed.Value);
  }
  return 0;
}
