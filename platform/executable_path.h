// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/files.h"

namespace krono {

// The path of the file the running program was loaded from, as the system reports it for
// the running image (never argv[0], nor the name of a script or loader that started it):
// its real path, links resolved. The empty text when the system cannot say for certain (no
// /proc, a path beyond the system's limit).
[[nodiscard]] std::string OwnExecutablePath();

// The identity of the file the running program was loaded from; unknown when the system
// cannot say. Asked only by a run that is to rewrite that file.
[[nodiscard]] FileIdentity OwnExecutableIdentity();

}  // namespace krono
