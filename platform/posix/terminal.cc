#include "platform/terminal.h"

#include <clocale>
#include <cstdlib>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace krono {
namespace {

std::int32_t ColumnsOf(int descriptor) {
  struct winsize size {};
  if (::ioctl(descriptor, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

}  // namespace

std::int32_t TerminalColumns() {
  for (const int descriptor : {STDOUT_FILENO, STDERR_FILENO}) {
    const std::int32_t columns = ColumnsOf(descriptor);
    if (columns > 0) return columns;
  }
  const int terminal = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) return 0;
  const std::int32_t columns = ColumnsOf(terminal);
  ::close(terminal);
  return columns;
}

bool ConsoleIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

std::string LocaleCharacterSet() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) return std::string();
  const char* name = ::nl_langinfo(CODESET);
  return name == nullptr ? std::string() : std::string(name);
}

void ReserveStandardStreams() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) != -1) continue;
    const int placeholder = ::open("/dev/null", O_RDONLY);
    // open gives the lowest free descriptor; anything else means the slot is not free.
    if (placeholder >= 0 && placeholder != descriptor) ::close(placeholder);
  }
}

const char* EnvironmentValue(const char* name) { return std::getenv(name); }

}  // namespace krono
