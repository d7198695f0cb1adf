// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace krono {

// The width in columns that a terminal reports for standard output, standard error or the
// controlling terminal, the first that answers; 0 when none does.
[[nodiscard]] std::int32_t TerminalColumns();

// Whether standard error, the console channel, is a terminal.
[[nodiscard]] bool ConsoleIsTerminal();

// The character set the user's terminal and redirected output are read in. POSIX: the
// locale's, after adopting the user's locale for character types ("UTF-8", "CP737",
// "ANSI_X3.4-1968"); a locale whose name states its set ("C", "POSIX", "el_GR.UTF-8") is
// answered from its name, without the cost of loading it, unless LOCPATH names a place of
// the user's own locales. Windows: the console's output code page, or the OEM code page
// without a console ("CP737", "CP65001").
[[nodiscard]] std::string LocaleCharacterSet();

// Whether the stream of descriptor 1 or 2 is a screen that the system writes in characters,
// whatever its code page (a Windows console): the run's bytes for it are then UTF-8, which
// reach it whole. False for a file, a pipe, and a terminal that takes bytes as they are.
[[nodiscard]] bool StreamTakesUtf8(int descriptor);

// Keeps descriptors 0, 1 and 2 taken: each one that was closed is opened read-only on the
// null device, so a file the run opens later can never land there, and a write to a closed
// standard output still fails (EBADF) instead of reaching that file.
void ReserveStandardStreams();

// The value of an environment variable, or null when it is not set.
[[nodiscard]] const char* EnvironmentValue(const char* name);

}  // namespace krono
