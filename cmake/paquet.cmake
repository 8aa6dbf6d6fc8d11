# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 ZUMI contributors
# The Debian package (cpack -G DEB in the build folder): the program and its sound module under
# /usr/lib/zumi, the captions, pictures, sounds, settings file and sample exercises under
# /usr/share/zumi, the zumi command, the menu entry, its icons, the software centre's metadata
# and the exercise files' type. Dependencies are read from the binaries.
install(TARGETS zumi RUNTIME DESTINATION "${ZUMI_PROGRAMME_INSTALLE}")
# The sound module one folder down: CPack adds ldconfig calls for any shared object in a
# folder right under /usr/lib, and this one is loaded by path, never linked.
install(TARGETS zumi_son LIBRARY DESTINATION "${ZUMI_PROGRAMME_INSTALLE}/modules")
# CPack's strip leaves the compiler's version notes (.comment, .note), which Debian's own
# packages drop: taken out after it, as dh_strip does.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(binaire \"${ZUMI_PROGRAMME_INSTALLE}/$<TARGET_FILE_NAME:zumi>\"
                    \"${ZUMI_PROGRAMME_INSTALLE}/modules/$<TARGET_FILE_NAME:zumi_son>\")
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${binaire}\" RESULT_VARIABLE code)
      if(NOT code EQUAL 0)
        message(FATAL_ERROR \"strip could not clean \${binaire}\")
      endif()
    endforeach()
  endif()")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/ressourc/" DESTINATION "${ZUMI_DONNEES_INSTALLEES}/ressourc"
  PATTERN ".*" EXCLUDE)
install(DIRECTORY "${CMAKE_SOURCE_DIR}/exercices/" DESTINATION "${ZUMI_DONNEES_INSTALLEES}/${ZUMI_EXERCISE_CODE}"
  PATTERN ".*" EXCLUDE)
install(DIRECTORY "${CMAKE_SOURCE_DIR}/guide/" DESTINATION "${ZUMI_DONNEES_INSTALLEES}/guide"
  PATTERN ".*" EXCLUDE)

# The command is a relative link, so that the package also works unpacked anywhere.
file(RELATIVE_PATH lien "/${CMAKE_INSTALL_BINDIR}" "/${ZUMI_PROGRAMME_INSTALLE}/zumi")
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/paquet")
file(CREATE_LINK "${lien}" "${CMAKE_BINARY_DIR}/paquet/zumi" SYMBOLIC)
install(FILES "${CMAKE_BINARY_DIR}/paquet/zumi" DESTINATION "${CMAKE_INSTALL_BINDIR}")

set(paquet "${CMAKE_SOURCE_DIR}/paquet")
# The computer's settings, with the class folder's example commented out; a conffile, so that
# an administrator's edits survive upgrades.
install(FILES "${paquet}/zumi.ini" DESTINATION "/etc/zumi")
file(WRITE "${CMAKE_BINARY_DIR}/paquet/conffiles" "/etc/zumi/zumi.ini\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${CMAKE_BINARY_DIR}/paquet/conffiles")

# The maintainer is the packager's to name, as Debian's tools take it (DEBFULLNAME, DEBEMAIL):
# the project has no address of its own yet. Without one, an address of the reserved .invalid
# domain says so rather than one that someone else may own.
if(DEFINED ENV{DEBEMAIL} AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
  set(mainteneur "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(mainteneur "Atelier ZUMI <paquet@zumi.invalid>")
endif()
set(ZUMI_MAINTENEUR "${mainteneur}" CACHE STRING "Maintainer of the Debian package: Name <address>")

# The manual page and the changelog, compressed as Debian wants them (gzip -9n: no name, no
# time, the same bytes at every build); made when the project is configured, so that packing
# needs no build step of its own.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${paquet}/zumi.1" "${paquet}/changelog.in")
configure_file("${paquet}/changelog.in" "${CMAKE_BINARY_DIR}/paquet/changelog" @ONLY)
foreach(fichier IN ITEMS "${paquet}/zumi.1" "${CMAKE_BINARY_DIR}/paquet/changelog")
  get_filename_component(nom "${fichier}" NAME)
  execute_process(COMMAND gzip -9nc "${fichier}" OUTPUT_FILE "${CMAKE_BINARY_DIR}/paquet/${nom}.gz"
    RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${fichier}")
  endif()
endforeach()
install(FILES "${CMAKE_BINARY_DIR}/paquet/zumi.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${CMAKE_BINARY_DIR}/paquet/changelog.gz" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
# The licence, in the machine-readable form Debian's tools read.
install(FILES "${paquet}/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(FILES "${paquet}/lintian" DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides" RENAME zumi)
install(FILES "${paquet}/${ZUMI_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${paquet}/${ZUMI_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${paquet}/zumi-mime.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages"
  RENAME "${ZUMI_ID}.xml")
foreach(taille 48 128 256)
  install(FILES "${paquet}/icones/${taille}x${taille}/${ZUMI_ID}.png"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${taille}x${taille}/apps")
endforeach()
install(FILES "${paquet}/icones/scalable/${ZUMI_ID}.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zumi)
set(CPACK_PACKAGE_VENDOR "Atelier ZUMI")
set(CPACK_PACKAGE_CONTACT "${ZUMI_MAINTENEUR}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "matching exercises for primary-school pupils")
# Lines of at most 80 columns, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION "ZUMI is a classroom exerciser for matching exercises, made for the shared
computer of a French primary-school class. Pupils join each item to its
partner on a board of cards while a clock and a score run. The teacher writes
the exercises, manages the classes and reviews the results, with a teacher's
guide in French. The class's files are kept in ~/ZUMI, or in the folder named
by ZUMI_DOSSIER or by /etc/zumi/zumi.ini.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no binary links: the fonts the windows are drawn with and the toolkit's French buttons.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, fonts-dejavu-core, qt6-translations-l10n")
include(CPack)
