# What `cmake --install` puts under the prefix, and the Debian package that
# `cpack -G DEB` makes of the same files.
include(GNUInstallDirs)

install(TARGETS lomek.x lomek-import RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/lomek DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lomek.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lomek.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lomek.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lomek.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The starter store that the launcher lays out, and the script that makes
# its sound files.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/demo/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lomek/demo)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/make_sounds.sh DESTINATION ${CMAKE_INSTALL_DATADIR}/lomek)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME lomek)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "lomek developers <lomek@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vocabulary trainer for the desktop")
set(CPACK_PACKAGE_DESCRIPTION
    "lomek drills the words of plain-text lessons in a GTK 2 window, choosing the cards by how often each was answered wrong, and keeps per-entry statistics beside every lesson.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The shared libraries the programs link decide the Depends.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Makes the sound of the starter store; without it the store is silent.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS espeak-ng)
set(CPACK_GENERATOR DEB)
include(CPack)
