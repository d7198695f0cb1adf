// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/command_line.h"

#include "platform/windows/wide_text.h"

// The C library's own split of the wide command line, the one it gives a wide entry point:
// quotes and backslashes are read by the same rules as for every other program.
struct KronoStartupInfo {
  int NewMode;
};
extern "C" __declspec(dllimport) int __cdecl __wgetmainargs(int* count, wchar_t*** words, wchar_t*** environment,
                                                          int expandWildcards, KronoStartupInfo* startup);

namespace krono {

CommandLine CommandLineOf(int, char**) {
  CommandLine commandLine;
  commandLine.ArgumentsAreUtf8 = true;
  int count = 0;
  wchar_t** words = nullptr;
  wchar_t** environment = nullptr;
  KronoStartupInfo startup{0};
  if (__wgetmainargs(&count, &words, &environment, 0, &startup) < 0 || words == nullptr) return commandLine;
  for (int index = 1; index < count; ++index) {
    if (words[index] == nullptr) continue;
    commandLine.Arguments.push_back(Utf8Of(words[index]));
    if (!HasNoLoneSurrogate(words[index])) commandLine.ArgumentsHeldWhole = false;
  }
  return commandLine;
}

}  // namespace krono
