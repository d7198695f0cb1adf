#pragma once

#include <string_view>

namespace krono {

// How the system writes the end of a line of text, and which characters separate the
// directories of a path.
#if defined(_WIN32)
inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr std::string_view kDirectorySeparators = "\\/";
#else
inline constexpr std::string_view kLineEnd = "\n";
inline constexpr std::string_view kDirectorySeparators = "/";
#endif

// The directory part of `path`: up to and including its last separator, or the empty text
// when it has none (a name in the current directory).
constexpr std::string_view DirectoryOf(std::string_view path) {
  const std::size_t separator = path.find_last_of(kDirectorySeparators);
  return separator == std::string_view::npos ? std::string_view() : path.substr(0, separator + 1);
}

}  // namespace krono
