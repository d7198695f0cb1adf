# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows side of the platform layer, and how its programs are linked. Included by the
# top-level CMakeLists.txt in place of the POSIX sources when the target is Windows.

set(KRONO_PLATFORM_SOURCES
  platform/windows/clock.cc
  platform/windows/terminal.cc
  platform/windows/command_line.cc
  platform/windows/executable_path.cc
  platform/windows/files.cc
  platform/windows/program_image.cc
  platform/windows/interruptions.cc
  platform/windows/console_bytes.cc
  platform/windows/wide_text.cc
  platform/windows/user_environment.cc
)
# The installer's helper works on the user's variables, which only Windows keeps so.
set(KRONO_INSTALLER_SOURCES installer/path_tool.cc)
# Tests of what only Windows has; those of what only POSIX has stay out.
set(KRONO_PLATFORM_TESTS
  platform/windows/files_test.cc
  platform/windows/wide_text_test.cc
  selfconfig/setup_command_windows_test.cc
  platform/windows/user_environment_test.cc
  platform/windows/command_line_test.cc
  installer/path_tool_windows_test.cc
)

# Everything is linked into each program, the C++ and threads runtimes included: krono.exe
# and the test program then need no DLL beside them, only the system's own (KERNEL32 and
# the C library, msvcrt).
add_link_options(-static)
if(KRONO_SANITIZE)
  message(FATAL_ERROR "The sanitizers are not built for Windows; build without KRONO_SANITIZE")
endif()
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
