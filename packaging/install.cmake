# What `cmake --install` puts under the prefix, and the Debian package that
# `cpack -G DEB` makes of the same files.
include(GNUInstallDirs)

install(TARGETS lomek.x lomek-import RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/lomek DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lomek.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lomek.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lomek.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)

# The manual and the Debian changelog are installed gzipped at the highest
# compression, as Debian wants them; -n leaves the file's name and time out
# of the header, so that every build makes the same bytes.
set(LOMEK_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${LOMEK_PACKAGING_OUT})
foreach(doc lomek.1 changelog.Debian)
  add_custom_command(OUTPUT ${LOMEK_PACKAGING_OUT}/${doc}.gz
                     COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/packaging/${doc} > ${LOMEK_PACKAGING_OUT}/${doc}.gz
                     DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${doc}
                     COMMENT "Compressing ${doc}")
endforeach()
add_custom_target(lomek_gzipped_docs ALL DEPENDS ${LOMEK_PACKAGING_OUT}/lomek.1.gz
                                                 ${LOMEK_PACKAGING_OUT}/changelog.Debian.gz)
# The one manual describes the three programs: lomek.x(1) and
# lomek-import(1) are links to it.
file(CREATE_LINK lomek.1.gz ${LOMEK_PACKAGING_OUT}/lomek.x.1.gz SYMBOLIC)
file(CREATE_LINK lomek.1.gz ${LOMEK_PACKAGING_OUT}/lomek-import.1.gz SYMBOLIC)
install(FILES ${LOMEK_PACKAGING_OUT}/lomek.1.gz ${LOMEK_PACKAGING_OUT}/lomek.x.1.gz
              ${LOMEK_PACKAGING_OUT}/lomek-import.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The starter store that the launcher lays out, and the script that makes
# its sound files.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/demo/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lomek/demo)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/make_sounds.sh DESTINATION ${CMAKE_INSTALL_DATADIR}/lomek)
# The licence in Debian's machine-readable form (the full text is COPYING in
# the source, and /usr/share/common-licenses/GPL-3 on Debian).
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/packaging/copyright
              ${LOMEK_PACKAGING_OUT}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# What lintian, Debian's package checker, is told to pass over, and why.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME lomek)

# The package's version and maintainer come from the latest entry of the
# Debian changelog: "lomek (1.0.0-1) ..." gives the Debian revision 1 of the
# project's version, and its " -- NAME <ADDRESS>  DATE" line the maintainer.
# A new package is made by adding an entry at the top.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog.Debian LOMEK_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT LOMEK_CHANGELOG_TOP MATCHES "^lomek \\(([^)-]+)-([^)]+)\\) ")
  message(FATAL_ERROR "packaging/changelog.Debian does not begin with \"lomek (VERSION-REVISION) ...\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog.Debian's latest entry is for ${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}")
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_2})
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog.Debian LOMEK_CHANGELOG_TRAILERS REGEX "^ -- ")
list(GET LOMEK_CHANGELOG_TRAILERS 0 LOMEK_CHANGELOG_TRAILER)
if(NOT LOMEK_CHANGELOG_TRAILER MATCHES "^ -- ([^<]+ <[^>]+>)  ")
  message(FATAL_ERROR "packaging/changelog.Debian's latest entry has no \" -- NAME <ADDRESS>  DATE\" line")
endif()
set(CPACK_PACKAGE_CONTACT "${CMAKE_MATCH_1}")

set(CPACK_PACKAGE_NAME lomek)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vocabulary trainer for the desktop")
# Lines of at most 80 characters; an empty line is a paragraph break.
set(CPACK_PACKAGE_DESCRIPTION
    "lomek drills the words of plain-text lessons in a GTK 2 window. It chooses
the cards by how often each was answered wrong, in both directions (the word
shown, or its meaning), and keeps per-entry statistics beside every lesson.

It builds special lessons across the whole collection (new words, the worst
words, words by tag), plays sound files for cards and lesson texts, and
comes with three starter lessons. lomek-import turns word lists into
lessons.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The programs are stripped in the package, as Debian wants them; the build
# tree keeps its debug information.
set(CPACK_STRIP_FILES ON)
# The shared libraries the programs link decide the Depends.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Makes the sound of the starter store; without it the store is silent.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS espeak-ng)
# gettext.sh puts the launcher's messages into the user's language; without
# it they are in English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS gettext-base)
set(CPACK_GENERATOR DEB)
include(CPack)
