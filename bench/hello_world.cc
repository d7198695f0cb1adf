// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of a C++ program built the way KRONO is (the C++ runtime linked in, the C
// library not): it makes one string and writes it.
#include <unistd.h>

#include <string>

int main(int argc, char**) {
  std::string line(static_cast<std::size_t>(argc) * 40, 'x');
  line += "\n";
  return ::write(STDOUT_FILENO, line.data(), line.size()) < 0 ? 1 : 0;
}
