// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace krono {

// An input or output failure that the operation meeting it cannot handle: thrown where it
// happens, with the system's error number (0 for a write the system cut short without
// saying why) and what failed, and turned into the run-time failure report at the top of
// the run. Nothing between the throw and that report needs finishing by hand.
struct IoFailure {
  int ErrorNumber = 0;
  const char* Location = "";  // "standard output", "annotation file", ...
};

}  // namespace krono
