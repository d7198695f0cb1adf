#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "selfconfig/settings_block.h"
#include "support/console_channel.h"

namespace krono {

// Stores the second command word (empty when there is none) as the annotation path in the
// executable, answers "Η αλλαγή έγινε επιτυχώς" (status 0) or "Η αλλαγή απέτυχε" (status 1)
// on the console, and ends the run. A path over 127 bytes is refused, not cut.
[[noreturn]] void RunSetup(const std::vector<std::string>& commandWords, const std::string& executablePath,
                           SettingsBlock& block, RunOutputs& outputs);

// Gives the executable a new copy of itself with `block` in place of the block stored at the
// n-th occurrence of its marker, or appended when there is none: the copy is written beside
// it under a fresh name, with the same permission bits, pushed to the disk and renamed over
// it. True only when all of that succeeded; otherwise the executable is as it was and the
// copy is gone.
[[nodiscard]] bool StoreBlockAtOccurrence(const std::string& path, std::uint16_t n, const SettingsBlock& block,
                                          RunOutputs& outputs);

}  // namespace krono
