// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/executable_path.h"

#include "platform/windows/wide_text.h"

namespace krono {

// The name the system reports for the running module is the one it was loaded from. A
// running program's file cannot be written or removed, only renamed; so at the start of the
// run that name leads to the very file, and a later rename is seen by its identity.
std::string OwnExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::string();
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    // Cut short: a larger buffer, up to the longest path there is.
    if (path.size() >= 65536) return std::string();
    path.resize(path.size() * 2);
  }
  return Utf8Of(path);
}

FileIdentity OwnExecutableIdentity() {
  const std::string path = OwnExecutablePath();
  if (path.empty()) return FileIdentity{};
  return IdentityOfPath(path);
}

}  // namespace krono
