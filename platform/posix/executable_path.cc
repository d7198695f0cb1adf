// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/executable_path.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace krono {
namespace {

// Whether the system started the program itself, with a program loader of its own beside it.
// Started through the loader (the loader named as the program, the program as its first
// argument), the system's program is the loader, and /proc/self/exe names the loader's file.
bool StartedByTheSystem() { return ::getauxval(AT_BASE) != 0; }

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

// The mapping of the running image that holds this very code, as /proc/self/maps lists it:
// "start-end perms offset major:minor inode   path".
struct ImageMapping {
  FileIdentity Identity;
  std::string Path;
};

ImageMapping MappingOfThisCode() {
  ImageMapping mapping;
  const int descriptor = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return mapping;
  std::string listing;
  char piece[4096];
  for (;;) {
    const ssize_t got = ::read(descriptor, piece, sizeof piece);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    listing.append(piece, static_cast<std::size_t>(got));
  }
  ::close(descriptor);

  const auto here = reinterpret_cast<std::uintptr_t>(&MappingOfThisCode);
  std::size_t lineStart = 0;
  while (lineStart < listing.size()) {
    std::size_t lineEnd = listing.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = listing.size();
    const std::string line = listing.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
    std::uintmax_t start = 0;
    std::uintmax_t end = 0;
    unsigned major = 0;
    unsigned minor = 0;
    std::uintmax_t inode = 0;
    int pathAt = 0;
    if (std::sscanf(line.c_str(), "%jx-%jx %*s %*s %x:%x %ju %n", &start, &end, &major, &minor, &inode,
                    &pathAt) < 5 ||
        here < start || here >= end) {
      continue;
    }
    // A name the listing had to escape (a line feed in it) or mark as deleted names no file
    // that can be checked; the identity check below then fails.
    if (pathAt <= 0 || static_cast<std::size_t>(pathAt) >= line.size() || line[static_cast<std::size_t>(pathAt)] != '/') {
      return mapping;
    }
    mapping.Identity = FileIdentity{true, static_cast<std::uint64_t>(::makedev(major, minor)),
                                    static_cast<std::uint64_t>(inode)};
    mapping.Path = line.substr(static_cast<std::size_t>(pathAt));
    return mapping;
  }
  return mapping;
}

}  // namespace

std::string OwnExecutablePath() {
  if (StartedByTheSystem()) return PathOfProcessLink();
  // The loader reads the program from a name it was given; only the mapping of the image
  // tells which file that was, and the name must still lead to it.
  const ImageMapping mapping = MappingOfThisCode();
  if (!mapping.Identity.Known || IdentityOfPath(mapping.Path) != mapping.Identity) return std::string();
  return mapping.Path;
}

FileIdentity OwnExecutableIdentity() {
  if (!StartedByTheSystem()) return MappingOfThisCode().Identity;
  struct stat status {};
  if (::stat("/proc/self/exe", &status) != 0) return FileIdentity{};
  return FileIdentity{true, static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace krono
