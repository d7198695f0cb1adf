// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace krono {

// The program's arguments after its own name, each whole, as the system hands them over.
struct CommandLine {
  std::vector<std::string> Arguments;
  // True when the arguments are UTF-8 whatever the terminal's character set: Windows hands
  // the command line over in UTF-16, and it is given here in UTF-8, so that any name
  // arrives whole. Otherwise they are the bytes as typed, in the terminal's set.
  bool ArgumentsAreUtf8 = false;
  // False when an argument held what its UTF-8 form cannot: on Windows a lone UTF-16
  // surrogate, which is given as U+FFFD, so that the text no longer names what was typed.
  bool ArgumentsHeldWhole = true;
};

// The arguments of this run: main's `argc` and `argv` where those are the system's own
// (POSIX); on Windows the system's wide command line, split by the C library's rules for a
// wide entry point (`argc` and `argv` are then not used).
[[nodiscard]] CommandLine CommandLineOf(int argc, char** argv);

}  // namespace krono
