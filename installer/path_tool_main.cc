// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <utility>
#include <vector>

#include "installer/path_tool.h"

// The helper's entry point takes the system's wide command line, so that a folder arrives
// as the installer named it, whatever its characters.
int wmain(int count, wchar_t** words) {
  std::vector<std::u16string> arguments;
  for (int index = 1; index < count; ++index) {
    std::u16string argument;
    for (const wchar_t* unit = words[index]; *unit != L'\0'; ++unit) argument += static_cast<char16_t>(*unit);
    arguments.push_back(std::move(argument));
  }
  return krono::RunPathTool(arguments);
}
