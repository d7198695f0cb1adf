# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows packages: a ZIP to unpack anywhere, and an installer (NSIS, 64-bit) that
# installs for the user alone into %LOCALAPPDATA%\Programs\KRONO, where SETUP may rewrite the
# program, puts that folder on the user's PATH, and uninstalls without a trace, the old
# programs that SETUP left aside included. Both hold krono.exe, this README, the licence and
# the example notes when the tree has them, and the manual as pages a browser opens.

install(TARGETS krono RUNTIME DESTINATION .)
install(FILES README.md DESTINATION .)
foreach(optional IN ITEMS LICENSE COPYING)
  if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${optional}")
    install(FILES "${optional}" DESTINATION . RENAME "${optional}.txt")
  endif()
endforeach()
file(GLOB KRONO_EXAMPLE_NOTES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/examples/*")
if(KRONO_EXAMPLE_NOTES)
  install(FILES ${KRONO_EXAMPLE_NOTES} DESTINATION examples)
endif()

# The manual pages made into HTML, from the same sources as the installed manual pages.
find_program(KRONO_MANDOC mandoc REQUIRED)
set(krono_manual_pages)
foreach(entry IN ITEMS "man/krono.1|krono.html" "man/el/krono.1|krono.el.html")
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 source)
  list(GET entry 1 page)
  add_custom_command(
    OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${page}"
    COMMAND "${KRONO_MANDOC}" -T html -K utf-8 "${CMAKE_CURRENT_SOURCE_DIR}/${source}" > "${CMAKE_CURRENT_BINARY_DIR}/${page}"
    DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${source}"
    COMMENT "Making ${page} from ${source}"
    VERBATIM
  )
  list(APPEND krono_manual_pages "${CMAKE_CURRENT_BINARY_DIR}/${page}")
endforeach()
add_custom_target(krono_manual_pages ALL DEPENDS ${krono_manual_pages})
install(FILES ${krono_manual_pages} DESTINATION .)

# The installer's helper, krono-path.exe, which changes the user's PATH whole whatever its
# length (the installer's own strings hold 1024 characters at most). The installer and the
# uninstaller carry it and run it from their temporary folder; it is not installed.
add_executable(krono_path installer/path_tool_main.cc)
target_link_libraries(krono_path PRIVATE krono_installer)
target_link_options(krono_path PRIVATE -municode -s)
set_target_properties(krono_path PROPERTIES OUTPUT_NAME krono-path)
set(CPACK_KRONO_PATH_TOOL "${CMAKE_CURRENT_BINARY_DIR}/krono-path.exe")

set(CPACK_PACKAGE_NAME KRONO)
set(CPACK_PACKAGE_VENDOR "KRONO developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "date calculator with dated notes, in Greek")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME "krono-${PROJECT_VERSION}-win64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY KRONO)
# Stripping drops symbols only; the settings block lives in the initialised data and stays.
set(CPACK_STRIP_FILES TRUE)
set(CPACK_GENERATOR ZIP NSIS)
# The ZIP unpacks into a folder of its own (an installer has no use for one).
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_SOURCE_DIR}/cmake/windows/cpack-options.cmake")
# The installer script is this project's own (cmake/windows/NSIS.template.in): per user,
# 64-bit, with the PATH entry and the clean uninstall.
set(CPACK_NSIS_EXECUTABLE makensis)
set(CPACK_NSIS_PACKAGE_NAME "KRONO ${PROJECT_VERSION}")
set(CPACK_NSIS_UNINSTALL_NAME Uninstall)
list(PREPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_SOURCE_DIR}/cmake/windows")

include(CPack)
