# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building the Windows program on Debian: 64-bit mingw-w64 with POSIX threads (the
# form whose C++ library has std::thread and the like), and Wine to run what is built, so
# that test discovery and ctest work as on a native build.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KRONO_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KRONO_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KRONO_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KRONO_MINGW_PREFIX}-windres)

# Headers, libraries and packages come from the target's tree (and from the prefixes the
# build adds to CMAKE_FIND_ROOT_PATH, such as a GoogleTest built for it); programs from the
# build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KRONO_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(KRONO_WINE NAMES wine wine64)
if(KRONO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KRONO_WINE})
endif()
