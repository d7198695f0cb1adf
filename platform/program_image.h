// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace krono {

// Where a byte of the running program's image was loaded from in the program's file. The
// file's leading bytes (its header and the table of the parts it loads) as the image holds
// them tell a file laid out like the image from any other: a copy of the program, or one
// whose settings were rewritten in place, shows the same leading bytes; a packed or
// otherwise rebuilt file does not.
struct ImagePlace {
  bool Known = false;            // false when the address lies outside the loaded file bytes
  std::int64_t FileOffset = 0;   // where the byte lies in the file
  std::string_view LeadingBytes;  // inside the image, alive as long as the program
};

// The place of the byte at `address`, which must lie in the program's own image (its code
// or data, not a library's).
[[nodiscard]] ImagePlace PlaceInProgramFile(const volatile void* address);

}  // namespace krono
