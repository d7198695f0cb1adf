#pragma once

#include <string>
#include <vector>

namespace krono {

// The program's arguments after its own name, as the system hands them over.
struct ProgramArguments {
  std::vector<std::string> Words;
  // True when the words are UTF-8 whatever the terminal's character set: Windows hands the
  // command line over in UTF-16, and it is given here in UTF-8, so that any name arrives
  // whole. Otherwise the words are the bytes as typed, in the terminal's set.
  bool WordsAreUtf8 = false;
};

// The arguments of this run, from main's `argc` and `argv` where those are the system's own
// (POSIX), or from the system's wide command line (Windows, which then ignores them).
[[nodiscard]] ProgramArguments ProgramArgumentsOf(int argc, char** argv);

}  // namespace krono
