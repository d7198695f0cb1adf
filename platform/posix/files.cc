// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace krono {
namespace {

FileOutcome OutcomeOf(int result) {
  if (result == 0) return FileOutcome{true, 0};
  return FileOutcome{false, errno};
}

// Writes all `count` bytes, at `position` or, for -1, at the descriptor's own place, going
// on after partial writes. ErrorNumber 0 when the system took none without saying why.
FileOutcome WriteAll(int descriptor, std::int64_t position, const void* data, std::int64_t count) {
  const char* bytes = static_cast<const char*>(data);
  while (count > 0) {
    const ssize_t put = position < 0 ? ::write(descriptor, bytes, static_cast<size_t>(count))
                                     : ::pwrite(descriptor, bytes, static_cast<size_t>(count), static_cast<off_t>(position));
    if (put < 0) {
      if (errno == EINTR) continue;
      return FileOutcome{false, errno};
    }
    if (put == 0) return FileOutcome{false, 0};
    bytes += put;
    if (position >= 0) position += put;
    count -= put;
  }
  return FileOutcome{true, 0};
}

}  // namespace

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    if (Descriptor >= 0) ::close(Descriptor);
    Descriptor = other.Descriptor;
    other.Descriptor = -1;
  }
  return *this;
}

FileHandle::~FileHandle() {
  if (Descriptor >= 0) ::close(Descriptor);
}

FileOutcome OpenFile(FileHandle& handle, const std::string& path, OpenMode mode,
                     std::uint32_t newFileMode) {
  // Without O_NONBLOCK a FIFO with no writer would hold the run in open() for ever; for a
  // regular file the flag changes nothing.
  int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  switch (mode) {
    case OpenMode::ReadOnly: flags |= O_RDONLY; break;
    case OpenMode::ReadWrite: flags |= O_RDWR; break;
    case OpenMode::CreateNew: flags |= O_RDWR | O_CREAT | O_EXCL; break;
  }
  int descriptor = -1;
  do {
    descriptor = ::open(path.c_str(), flags, static_cast<mode_t>(newFileMode));
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return FileOutcome{false, errno};
  handle = FileHandle(descriptor);
  return FileOutcome{true, 0};
}

FileFacts FactsOfFile(const FileHandle& handle) {
  struct stat status {};
  FileFacts facts;
  if (::fstat(handle.Descriptor, &status) != 0) {
    facts.ErrorNumber = errno;
    return facts;
  }
  facts.Known = true;
  facts.IsRegularFile = S_ISREG(status.st_mode);
  facts.Size = static_cast<std::int64_t>(status.st_size);
  facts.PermissionBits = static_cast<std::uint32_t>(status.st_mode) & 07777u;
  facts.Owner = static_cast<std::uint32_t>(status.st_uid);
  facts.Group = static_cast<std::uint32_t>(status.st_gid);
  facts.Identity = FileIdentity{true, static_cast<std::uint64_t>(status.st_dev),
                                static_cast<std::uint64_t>(status.st_ino)};
  return facts;
}

FileIdentity IdentityOfPath(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return FileIdentity{};
  return FileIdentity{true, static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

ReadOutcome ReadFileAt(const FileHandle& handle, std::int64_t position, void* buffer,
                       std::int64_t count) {
  if (position < 0 || count < 0) return ReadOutcome{-1, EINVAL};
  ssize_t got = -1;
  do {
    got = ::pread(handle.Descriptor, buffer, static_cast<size_t>(count), static_cast<off_t>(position));
  } while (got < 0 && errno == EINTR);
  if (got < 0) return ReadOutcome{-1, errno};
  return ReadOutcome{static_cast<std::int64_t>(got), 0};
}

FileOutcome WriteFileAt(const FileHandle& handle, std::int64_t position, const void* data,
                        std::int64_t count) {
  if (position < 0 || count < 0) return FileOutcome{false, EINVAL};
  return WriteAll(handle.Descriptor, position, data, count);
}

FileOutcome WriteToDescriptor(int descriptor, const void* data, std::int64_t count) {
  return WriteAll(descriptor, -1, data, count);
}

FileOutcome SyncFile(const FileHandle& handle) { return OutcomeOf(::fsync(handle.Descriptor)); }

FileOutcome SetPermissionBits(const FileHandle& handle, std::uint32_t bits) {
  return OutcomeOf(::fchmod(handle.Descriptor, static_cast<mode_t>(bits)));
}

FileOutcome SetOwner(const FileHandle& handle, std::uint32_t owner, std::uint32_t group) {
  return OutcomeOf(::fchown(handle.Descriptor, static_cast<uid_t>(owner), static_cast<gid_t>(group)));
}

FileOutcome SetGroup(const FileHandle& handle, std::uint32_t group) {
  return OutcomeOf(::fchown(handle.Descriptor, static_cast<uid_t>(-1), static_cast<gid_t>(group)));
}

FileOutcome CloseFile(FileHandle& handle) {
  if (handle.Descriptor < 0) return FileOutcome{false, EBADF};
  const int descriptor = handle.Descriptor;
  handle.Descriptor = -1;
  return OutcomeOf(::close(descriptor));
}

FileOutcome RenameFile(const std::string& from, const std::string& to) {
  return OutcomeOf(::rename(from.c_str(), to.c_str()));
}

FileOutcome InstallProgramCopy(const std::string& copyPath, const std::string& programPath) {
  return RenameFile(copyPath, programPath);
}

FileOutcome CheckWriteAccess(const std::string& path) {
  return OutcomeOf(::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS));
}

FileOutcome RemoveFile(const std::string& path) { return OutcomeOf(::unlink(path.c_str())); }

FileOutcome SyncDirectory(const std::string& path) {
  FileHandle directory;
  int descriptor = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return FileOutcome{false, errno};
  directory = FileHandle(descriptor);
  return OutcomeOf(::fsync(directory.Descriptor));
}

}  // namespace krono
