#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "selfconfig/settings_block.h"
#include "support/console_channel.h"

namespace krono {

// Stores the second command word (empty when there is none), as the bytes typed, as the
// annotation path in the executable, answers "Η αλλαγή έγινε επιτυχώς" (status 0) or
// "Η αλλαγή απέτυχε" (status 1) on the console, and ends the run. A path over 127 bytes is
// refused, not cut; an empty executable path fails. On success `block` holds the new path.
[[noreturn]] void RunSetup(const std::vector<std::string>& commandWords, const std::string& executablePath,
                           SettingsBlock& block, RunOutputs& outputs);

// Gives the executable a new copy of itself with `block` in place of the block stored at the
// n-th occurrence of its marker, or appended when there is none: the copy is written beside
// it under a fresh name, with the same permission bits (and owner, where that may be given),
// pushed to the disk and put in its place. An executable this process may not write is left
// alone. True only when all of that succeeded; otherwise the executable is as it was and the
// copy is gone. The copy takes fixed memory, whatever the file's size.
[[nodiscard]] bool StoreBlockAtOccurrence(const std::string& path, std::uint16_t n, const SettingsBlock& block,
                                          RunOutputs& outputs);

}  // namespace krono
