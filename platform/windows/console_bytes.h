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

// Whether the run's bytes are code page 737: standard output is not a console and the
// redirected output's code page is 737. Otherwise they are UTF-8.
[[nodiscard]] bool RunBytesAreCodePage737();

// Writes the run's bytes (as RunBytesAreCodePage737 tells) on a console as the characters
// they stand for, through its wide interface, so that they show right whatever the
// console's code page. In code page 737 the bytes 10, 11 and 1F hex are the markers ►, ◄
// and ▼ that they show on a text screen.
[[nodiscard]] FileOutcome WriteConsoleBytes(HANDLE console, const char* bytes, std::int64_t count);

}  // namespace krono
