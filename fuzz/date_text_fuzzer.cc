// SPDX-License-Identifier: GPL-3.0-or-later
// NormaliseDateText on any text of up to 255 characters and any target date: it must give
// the empty text or a well-formed date text, and a date written plainly must come back as
// itself.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "annotations/date_text.h"
#include "fuzz/fuzz_support.h"
#include "support/text_encoding.h"
#include "support/short_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace krono;
  FuzzedDataProvider input(data, size);
  CalendarDate target;
  target.Year = input.ConsumeIntegral<std::uint16_t>();
  target.Month = input.ConsumeIntegral<std::uint16_t>();
  target.Day = input.ConsumeIntegral<std::uint16_t>();
  const bool asUtf8 = input.ConsumeBool();
  const std::string bytes = input.ConsumeRemainingBytesAsString();
  ShortString text;
  if (asUtf8) {
    text = DecodeUtf8(bytes);
  } else {
    for (const char byte : bytes) text.push_back(static_cast<unsigned char>(byte));
  }
  text = CappedText(text);

  const DateText normalised = NormaliseDateText(text, target);
  if (!normalised.empty()) {
    // Three numbers (a 16-bit value each, so at most 6 characters with its sign) and two
    // slashes; nothing of the text itself is carried over.
    int slashes = 0;
    for (const char32_t c : normalised) {
      KRONO_FUZZ_EXPECT((c >= U'0' && c <= U'9') || c == U' ' || c == U'-' || c == U'/');
      if (c == U'/') ++slashes;
    }
    KRONO_FUZZ_EXPECT(slashes == 2);
    KRONO_FUZZ_EXPECT(normalised.size() >= 11 && normalised.size() <= 20);
  }

  // The target written out in full comes back as the target, as long as day and month fit
  // their two columns (a year past 32767 is carried in its 16 bits, with a sign).
  if (target.Day <= 99 && target.Month <= 99) {
    const DateText own = DateTextOf(target);
    KRONO_FUZZ_EXPECT(DateOfDateText(own) == target);
    KRONO_FUZZ_EXPECT(NormaliseDateText(own, target) == own);
  }
  return 0;
}
