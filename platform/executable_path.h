#pragma once

#include <string>

namespace krono {

// The full path of the running program's file as the system reports it (never argv[0]);
// the empty text when it reports none.
[[nodiscard]] std::string ExecutablePath();

}  // namespace krono
