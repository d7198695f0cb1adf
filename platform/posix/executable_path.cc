#include "platform/executable_path.h"

#include <climits>
#include <unistd.h>

namespace krono {

std::string ExecutablePath() {
  std::string path(PATH_MAX, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return std::string();
  path.resize(static_cast<std::size_t>(length));
  return path;
}

}  // namespace krono
