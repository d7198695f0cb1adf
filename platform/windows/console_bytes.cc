// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/console_bytes.h"

#include <algorithm>
#include <cerrno>
#include <string>

namespace krono {
namespace {

// A console takes at most a few tens of kilobytes in one call on older systems.
constexpr std::size_t kConsolePiece = 8192;  // UTF-16 units

}  // namespace

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

unsigned RedirectedOutputCodePage() {
  const UINT console = ::GetConsoleOutputCP();
  return console != 0 ? console : ::GetOEMCP();
}

FileOutcome WriteConsoleBytes(HANDLE console, const char* bytes, std::int64_t count) {
  if (count <= 0) return FileOutcome{true, 0};
  if (count > (1 << 30)) return FileOutcome{false, EINVAL};
  const std::wstring text = WideOf(std::string_view(bytes, static_cast<std::size_t>(count)));
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t piece = std::min(kConsolePiece, text.size() - from);
    // A pair of surrogates stays together.
    if (from + piece < text.size() && text[from + piece - 1] >= 0xD800 && text[from + piece - 1] <= 0xDBFF) --piece;
    DWORD written = 0;
    if (!::WriteConsoleW(console, text.data() + from, static_cast<DWORD>(piece), &written, nullptr)) {
      return FileOutcome{false, LastErrorNumber()};
    }
    if (written == 0) return FileOutcome{false, 0};
    from += written;
  }
  return FileOutcome{true, 0};
}

}  // namespace krono
