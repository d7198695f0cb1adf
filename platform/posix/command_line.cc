// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/command_line.h"

namespace krono {

// Copies the arguments as typed, skipping the program's name; argc 0 gives none.
CommandLine CommandLineOf(int argc, char** argv) {
  return CommandLine{std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), false};
}

}  // namespace krono
