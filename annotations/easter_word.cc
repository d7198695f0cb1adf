// SPDX-License-Identifier: GPL-3.0-or-later
#include "annotations/easter_word.h"

namespace krono {
namespace {

bool IsPi(char32_t c) { return c == U'Π' || c == U'π'; }
bool IsAlpha(char32_t c) { return c == U'Α' || c == U'α' || c == U'Ά' || c == U'ά'; }
bool IsSigma(char32_t c) { return c == U'Σ' || c == U'σ'; }
bool IsChi(char32_t c) { return c == U'Χ' || c == U'χ'; }

}  // namespace

std::size_t EasterWordLength(std::u32string_view text) {
  if (text.empty() || !IsPi(text[0])) return 0;
  if (text.size() >= 5 && IsAlpha(text[1]) && IsSigma(text[2]) && IsChi(text[3]) && IsAlpha(text[4])) return 5;
  return 1;
}

}  // namespace krono
