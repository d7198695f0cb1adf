# Installing KRONO and its manual pages, and the Debian package built from that install.
#
# The program keeps its one setting inside its own executable and SETUP rewrites that file,
# so nothing here may drop the settings block: a plain strip (as `cmake --install --strip`
# and CPack do) removes symbols only and keeps the initialised data the block lives in.

include(GNUInstallDirs)

install(TARGETS krono RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages go in compressed, as the system's own do; man reads either form.
set(KRONO_MANUALS
  "man/krono.1|${CMAKE_INSTALL_MANDIR}/man1"
  "man/el/krono.1|${CMAKE_INSTALL_MANDIR}/el/man1"
)
find_program(KRONO_GZIP gzip)
set(krono_compressed_manuals)
foreach(entry IN LISTS KRONO_MANUALS)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 source)
  list(GET entry 1 destination)
  if(KRONO_GZIP)
    set(copied "${CMAKE_CURRENT_BINARY_DIR}/${source}")
    set(compressed "${copied}.gz")
    # -n leaves out the file's name and time, so that the same page gives the same bytes.
    add_custom_command(
      OUTPUT "${compressed}"
      COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_CURRENT_SOURCE_DIR}/${source}" "${copied}"
      COMMAND "${KRONO_GZIP}" -9nf "${copied}"
      DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${source}"
      COMMENT "Compressing ${source}"
      VERBATIM
    )
    list(APPEND krono_compressed_manuals "${compressed}")
    install(FILES "${compressed}" DESTINATION "${destination}")
  else()
    install(FILES "${source}" DESTINATION "${destination}")
  endif()
endforeach()
if(krono_compressed_manuals)
  # Built with the program, so that a tree built for krono alone installs too.
  add_custom_target(krono_manuals DEPENDS ${krono_compressed_manuals})
  add_dependencies(krono krono_manuals)
endif()

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Notes to start from; scripts/make-example-notes writes the file from the program's Easter.
install(FILES examples/greek-holidays.txt DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_PACKAGE_NAME krono)
set(CPACK_PACKAGE_VENDOR "KRONO developers")
set(CPACK_PACKAGE_CONTACT "KRONO developers <krono@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "date calculator with dated notes, in Greek")
# Debian wants the long description in lines of under 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "KRONO writes one line per date: the weekday and the date with the Greek\n"
  "month name, the time of day, the day of the year and the days left to its\n"
  "end, the week number, and the days and the calendar difference from a\n"
  "reference date. Arguments name days to add, full or partial dates, new\n"
  "reference dates and weekdays to move to. After each line it shows the\n"
  "matching notes of a plain text file of dated comments, and marks Orthodox\n"
  "Easter. All of its text is Greek, written as UTF-8 or code page 737.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES TRUE)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links against, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
# A source archive holds the sources only, none of the build trees beside them.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

include(CPack)
