// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

namespace krono {

// How many characters of the Easter word begin `text`: 5 for "ΠΑΣΧΑ" in either case, each
// alpha with or without its tonos ("Πάσχα", "πασχα"), 1 for "Π" or "π" alone, 0 when the text
// begins with neither. The longer word is taken when both fit: "Πάσχα+1" gives 5, "Πάρτι" 1.
// The same word names Easter on the command line and in the notes file.
[[nodiscard]] std::size_t EasterWordLength(std::u32string_view text);

}  // namespace krono
