# The Debian package, by CPack: `cpack -G DEB` in the build folder, or scripts/package.sh.
# Everything installed above goes in, under /usr, with the desktop entry and the files that
# a Debian package carries in its documentation folder.

set(TALVINOR_PACKAGE_CONTACT "The TALVINOR project <talvinor@example.org>"
    CACHE STRING "The package's maintainer, name and address")

# Started from a desktop menu, it runs in a terminal of its own.
install(FILES "${CMAKE_CURRENT_LIST_DIR}/talvinor.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

configure_file("${CMAKE_CURRENT_LIST_DIR}/changelog" "${CMAKE_BINARY_DIR}/packaging/changelog" @ONLY)
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/packaging/changelog.gz"
  COMMAND sh -c "\"$1\" -9 -n -c changelog > changelog.gz" sh "${GZIP}"
  DEPENDS "${CMAKE_BINARY_DIR}/packaging/changelog"
  WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/packaging"
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS "${CMAKE_BINARY_DIR}/packaging/changelog.gz")
install(FILES "${CMAKE_CURRENT_LIST_DIR}/copyright" "${CMAKE_BINARY_DIR}/packaging/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talvinor)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${TALVINOR_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard-driven database of radio frequencies")
set(CPACK_PACKAGE_DESCRIPTION
    "TALVINOR keeps one user's list of radio frequencies, each with a\n"
    "description of up to 42 characters, on an 80 x 25 colour text screen in\n"
    "a terminal, worked entirely from the keyboard: add, edit, delete, sort,\n"
    "search and print entries, short-cut keys for stock descriptions, a\n"
    "back-up copy to a floppy drive through mtools, and print-outs through\n"
    "CUPS. Lists move in and out of gqrx, CHIRP, SDR++ and CSV files.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The back-up copy needs mtools and printing a reachable scheduler; the program runs without.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "mtools, cups-client")
include(CPack)
