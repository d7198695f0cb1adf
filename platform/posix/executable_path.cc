#include "platform/executable_path.h"

#include <climits>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace krono {
namespace {

std::string PathOfProcessLink() {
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

}  // namespace

ExecutableFile OwnExecutableFile() {
  // The name the program was started by, as the system hands it over, costs nothing to
  // ask, where the link in /proc costs a good part of a start. It names the program's own
  // file and directory whenever its last part is the file itself, not a link to it: then
  // the file lies in the directory its other parts lead to, and a program put in place
  // over it by SETUP is found there. Started through a link, the program's directory is
  // the link's target's, which only /proc tells. So it does when the program loader was
  // started as the program (no loader base): the name is then the one the loader was given,
  // and the system's program is the loader.
  const char* started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
  struct stat facts {};
  if (::getauxval(AT_BASE) != 0 && started != nullptr && *started != '\0' && ::lstat(started, &facts) == 0 &&
      S_ISREG(facts.st_mode)) {
    return ExecutableFile{std::string(started), true};
  }
  return ExecutableFile{PathOfProcessLink(), false};
}

}  // namespace krono
