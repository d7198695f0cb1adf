#include "platform/executable_path.h"

#include "platform/windows/wide_text.h"

namespace krono {

// The running image cannot be written or removed, only renamed; the name the system reports
// is the one it was loaded from, so the file there is the program's own at the start.
ExecutableFile OwnExecutableFile() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return ExecutableFile{};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    // Cut short: a larger buffer, up to the longest path there is.
    if (path.size() >= 65536) return ExecutableFile{};
    path.resize(path.size() * 2);
  }
  return ExecutableFile{Utf8Of(path), true};
}

}  // namespace krono
