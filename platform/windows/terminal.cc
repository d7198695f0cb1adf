// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal.h"

#include <cstdlib>

#include "platform/windows/console_bytes.h"
#include "platform/windows/wide_text.h"

namespace krono {
namespace {

std::int32_t ColumnsOf(HANDLE handle) {
  CONSOLE_SCREEN_BUFFER_INFO information{};
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !::GetConsoleScreenBufferInfo(handle, &information)) {
    return 0;
  }
  return std::int32_t{information.srWindow.Right} - information.srWindow.Left + 1;
}

}  // namespace

std::int32_t TerminalColumns() {
  for (const DWORD stream : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    const std::int32_t columns = ColumnsOf(::GetStdHandle(stream));
    if (columns > 0) return columns;
  }
  // The console of the program, where both streams are redirected.
  const HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return 0;
  const std::int32_t columns = ColumnsOf(console);
  ::CloseHandle(console);
  return columns;
}

bool ConsoleIsTerminal() { return IsConsole(::GetStdHandle(STD_ERROR_HANDLE)); }

// A file or pipe gets the bytes of the console's output code page, or of the OEM code page
// without a console: "CP737", "CP437", "CP65001".
std::string LocaleCharacterSet() { return "CP" + std::to_string(RedirectedOutputCodePage()); }

// A console is written through its wide interface from UTF-8, whatever its code page.
bool StreamTakesUtf8(int descriptor) {
  if (descriptor != 1 && descriptor != 2) return false;
  return IsConsole(::GetStdHandle(descriptor == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE));
}

// Handles are never reused for the standard streams: a closed one stays closed, and a
// write to it fails.
void ReserveStandardStreams() {}

const char* EnvironmentValue(const char* name) { return std::getenv(name); }

}  // namespace krono
