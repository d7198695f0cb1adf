#pragma once

#include <string_view>

namespace krono {

// The system's own ways of writing text and paths. Each system has one answer, known when
// the program is built.
#if defined(_WIN32)
// Lines of text end with CR LF.
inline constexpr bool kLinesEndWithCrLf = true;
// The characters that separate the directories of a path: "\" and "/" alike.
inline constexpr std::string_view kDirectorySeparators = "\\/";
#else
inline constexpr bool kLinesEndWithCrLf = false;
inline constexpr std::string_view kDirectorySeparators = "/";
#endif

// Where the last directory separator of `path` stands; npos when it has none: for
// "C:\Notes/krono.exe" 9 on Windows, for "/usr/bin/krono" 8 everywhere.
constexpr std::size_t LastDirectorySeparator(std::string_view path) {
  return path.find_last_of(kDirectorySeparators);
}

}  // namespace krono
