// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/command_words.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace krono {

std::vector<std::string> CommandWordsOf(const std::vector<std::string>& arguments) {
  std::vector<std::string> words;
  for (const std::string& argument : arguments) {
    std::string word;
    for (const char byte : argument) {
      if (static_cast<unsigned char>(byte) <= 0x20) {
        if (!word.empty()) words.push_back(word);
        word.clear();
      } else {
        word.push_back(byte);
      }
    }
    if (!word.empty()) words.push_back(word);
  }
  return words;
}

std::size_t FirstArgumentWithAWord(const std::vector<std::string>& arguments) {
  std::size_t index = 0;
  while (index < arguments.size() && CommandWordsOf({arguments[index]}).empty()) ++index;
  return index;
}

std::string CommandWord(const std::vector<std::string>& words, std::int32_t n) {
  if (n < 1 || static_cast<std::size_t>(n) > words.size()) return std::string();
  return words[static_cast<std::size_t>(n - 1)];
}

std::int32_t CommandWordCount(const std::vector<std::string>& words) {
  // A command line holds far fewer words than 2^31: the system's limit on its size is a few
  // MiB at most.
  return static_cast<std::int32_t>(std::min<std::size_t>(words.size(), INT32_MAX));
}

}  // namespace krono
