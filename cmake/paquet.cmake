# The Debian package (cpack -G DEB in the build folder): the program and its sound module under
# /usr/lib/zumi, the captions, pictures, sounds, settings file and sample exercises under
# /usr/share/zumi, the zumi command, the menu entry, its icons, the software centre's metadata
# and the exercise files' type. Dependencies are read from the binaries.
install(TARGETS zumi RUNTIME DESTINATION "${ZUMI_PROGRAMME_INSTALLE}")
install(TARGETS zumi_son LIBRARY DESTINATION "${ZUMI_PROGRAMME_INSTALLE}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/ressourc/" DESTINATION "${ZUMI_DONNEES_INSTALLEES}/ressourc"
  PATTERN ".*" EXCLUDE)
install(DIRECTORY "${CMAKE_SOURCE_DIR}/exercices/" DESTINATION "${ZUMI_DONNEES_INSTALLEES}/${ZUMI_EXERCISE_CODE}"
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
set(CPACK_PACKAGE_CONTACT "Atelier ZUMI <contact@zumi.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "matching exercises for primary-school pupils")
set(CPACK_PACKAGE_DESCRIPTION "ZUMI is a classroom exerciser for matching exercises, made for the
shared computer of a French primary-school class. The teacher writes the exercises, manages the
classes and reviews the results; the class's files are kept in ~/ZUMI, or in the folder named by
ZUMI_DOSSIER or by /etc/zumi/zumi.ini.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://zumi.example.org")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no binary links: the fonts the windows are drawn with and the toolkit's French buttons.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, fonts-dejavu-core, qt6-translations-l10n")
include(CPack)
