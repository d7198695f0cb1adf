// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "platform/files.h"
#include "platform/windows/wide_text.h"

namespace krono {

// Whether `handle` is a console's screen rather than a file, pipe or device.
[[nodiscard]] bool IsConsole(HANDLE handle);

// The code page that bytes written to a file or pipe are read in: the console's output
// code page, or the system's OEM code page when the program has no console (737 for Greek).
[[nodiscard]] unsigned RedirectedOutputCodePage();

// Writes UTF-8 bytes on a console as the characters they stand for, through its wide
// interface, so that they show right whatever the console's code page.
[[nodiscard]] FileOutcome WriteConsoleBytes(HANDLE console, const char* bytes, std::int64_t count);

}  // namespace krono
