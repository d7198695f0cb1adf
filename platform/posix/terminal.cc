// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal.h"

#include <clocale>
#include <cstdlib>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string_view>

namespace krono {
namespace {

std::int32_t ColumnsOf(int descriptor) {
  struct winsize size {};
  if (::ioctl(descriptor, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

// The locale that setlocale(LC_CTYPE, "") adopts: the first of LC_ALL, LC_CTYPE and LANG
// that is set and not empty, else "C".
std::string_view LocaleNameOfEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

// Whether a locale name states its character set as UTF-8 ("el_GR.UTF-8", "C.utf8",
// "el_GR.UTF-8@euro"), the way the C library itself compares such names: letters in
// either case, digits, nothing else.
bool NameStatesUtf8(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view set = name.substr(dot + 1);
  set = set.substr(0, set.find('@'));
  // ASCII letters and digits by hand: the C library's tables would cost a page of their own.
  constexpr std::string_view kSought = "utf8";
  std::size_t matched = 0;
  for (const char c : set) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(c >= '0' && c <= '9')) continue;
    const char lower = letter ? static_cast<char>(c | 0x20) : c;
    if (matched == kSought.size() || lower != kSought[matched]) return false;
    ++matched;
  }
  return matched == kSought.size();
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
  // Loading a locale costs a start-up several times over, and all that matters is whether
  // its set is code page 737. The C locale is built in, and a name that states UTF-8 gives
  // UTF-8 whether such a locale is installed or not (if not, nothing is adopted, which
  // means UTF-8 as well); only other names, or locales from a place of the user's own, are
  // loaded to be asked.
  const char* ownPlace = std::getenv("LOCPATH");
  if (ownPlace == nullptr || *ownPlace == '\0') {
    const std::string_view name = LocaleNameOfEnvironment();
    if (name == "C" || name == "POSIX") return "ANSI_X3.4-1968";
    if (NameStatesUtf8(name)) return "UTF-8";
  }
  if (std::setlocale(LC_CTYPE, "") == nullptr) return std::string();
  const char* name = ::nl_langinfo(CODESET);
  return name == nullptr ? std::string() : std::string(name);
}

bool StreamTakesUtf8(int) { return false; }

void ReserveStandardStreams() {
  // One call asks after all three: a descriptor that is not open answers POLLNVAL. Should
  // the call itself fail, each is asked on its own.
  struct pollfd streams[3] = {{STDIN_FILENO, 0, 0}, {STDOUT_FILENO, 0, 0}, {STDERR_FILENO, 0, 0}};
  const bool asked = ::poll(streams, 3, 0) >= 0;
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    const bool open = asked ? (streams[descriptor].revents & POLLNVAL) == 0 : ::fcntl(descriptor, F_GETFD) != -1;
    if (open) continue;
    const int placeholder = ::open("/dev/null", O_RDONLY);
    // open gives the lowest free descriptor; anything else means the slot is not free.
    if (placeholder >= 0 && placeholder != descriptor) ::close(placeholder);
  }
}

const char* EnvironmentValue(const char* name) { return std::getenv(name); }

}  // namespace krono
