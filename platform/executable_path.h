#pragma once

#include <string>

namespace krono {

// The running program's file as the system reports it (never argv[0]).
struct ExecutableFile {
  // A path of the file: the one it was started by, which may be relative to the directory
  // the run started in, or else the full path; the empty text when the system reports none.
  std::string Path;
  // True when Path is the name the program was started by and names the file itself, not a
  // link to it: the file there is the one the program was loaded from.
  bool StartedFromPath = false;
};

[[nodiscard]] ExecutableFile OwnExecutableFile();

}  // namespace krono
