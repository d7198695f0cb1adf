#pragma once

#include <array>

#include "support/output_channel.h"

namespace krono {

// The 22 texts of the help screen, in order; each is written followed by a line end.
extern const std::array<const char32_t*, 22> kHelpTexts;

// Writes the help screen on the console and ends the run with status 0.
[[noreturn]] void ShowHelpScreen(RunOutputs& outputs);

}  // namespace krono
