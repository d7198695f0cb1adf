#include "platform/executable_path.h"

#include <climits>
#include <unistd.h>

namespace krono {

std::string ExecutablePath() {
  // Most paths are short: a buffer on the stack spares the run a page of zeroed heap.
  char shortPath[256];
  const ssize_t shortLength = ::readlink("/proc/self/exe", shortPath, sizeof shortPath);
  if (shortLength > 0 && static_cast<std::size_t>(shortLength) < sizeof shortPath) {
    return std::string(shortPath, static_cast<std::size_t>(shortLength));
  }
  std::string path(PATH_MAX, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return std::string();
  path.resize(static_cast<std::size_t>(length));
  return path;
}

}  // namespace krono
