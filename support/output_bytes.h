#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "support/console_channel.h"

namespace krono {

// Standard output is handed to the system in pieces of about this size, so a long run
// costs few system calls while its memory stays small.
inline constexpr std::size_t kHeldBackLimit = 32768;

// Writes bytes already in the output's encoding, and a line end, on standard output, as
// WriteOutputLine does for a text: for lines made in bulk, which skip the round through
// characters. A failed write ends the run with the run-time failure report.
void WriteEncodedOutputLine(RunOutputs& outputs, std::string_view bytes);

// The bytes held back for standard output, for a maker of lines already encoded to append
// whole lines to in place, each with its line end; EndEncodedOutputLines must follow.
[[nodiscard]] std::string& EncodedOutputLines(RunOutputs& outputs);

// Hands on what was appended, as WriteEncodedOutputLine does.
void EndEncodedOutputLines(RunOutputs& outputs);

}  // namespace krono
