#pragma once

#include <string>

namespace krono {

// A path of the running program's file as the system reports it (never argv[0]): the one
// it was started by, which may be relative to the directory the run started in, or else the
// full path; the empty text when the system reports none.
[[nodiscard]] std::string ExecutablePath();

}  // namespace krono
