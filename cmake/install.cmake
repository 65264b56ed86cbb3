# Installation and packaging rules: where the program, its desktop entry, the score
# files' type, icons, AppStream metainfo, readme.txt, manual page, copyright and
# changelog go, and the Debian package CPack builds.
include(GNUInstallDirs)
# CMAKE_INSTALL_DOCDIR is the top-level list's: the program names the readme's place.

# The AppStream id must be reverse-DNS; the desktop entry keeps the plain name the
# program announces (QApplication::setDesktopFileName).
set(QUILLRANK_APP_ID "io.github.quillrank.Quillrank")
set(QUILLRANK_PACKAGE_MAINTAINER "The Quillrank developers <quillrank@invalid>"
    CACHE STRING "Maintainer field of the Debian package")

set(quillrank_data "${PROJECT_SOURCE_DIR}/data")
# The copyright file, the changelog and the manual page; also the release date of
# the version, which CHANGELOG.md gives, for the metainfo.
include("${CMAKE_CURRENT_LIST_DIR}/package_docs.cmake")
set(quillrank_window_icon "${PROJECT_SOURCE_DIR}/src/windows/resources/quillrank.png")

# The program file's icon and version where the platform keeps them in the file.
if(WIN32)
    set(QUILLRANK_ICO "${quillrank_data}/icons/quillrank.ico")
    set(QUILLRANK_RC_VERSION "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},0,0")
    set(QUILLRANK_RC_VERSION_DOTS "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0")
    set(QUILLRANK_MANIFEST "${CMAKE_CURRENT_BINARY_DIR}/quillrank.manifest")
    configure_file("${quillrank_data}/windows/quillrank.manifest.in" "${QUILLRANK_MANIFEST}" @ONLY)
    configure_file("${quillrank_data}/windows/quillrank.rc.in" quillrank.rc @ONLY)
    target_sources(quillrank PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/quillrank.rc")
    set_target_properties(quillrank PROPERTIES WIN32_EXECUTABLE TRUE)
elseif(APPLE)
    set(quillrank_icns "${quillrank_data}/icons/quillrank.icns")
    target_sources(quillrank PRIVATE "${quillrank_icns}")
    set_source_files_properties("${quillrank_icns}" TARGET_DIRECTORY quillrank
                                PROPERTIES MACOSX_PACKAGE_LOCATION Resources)
    set_target_properties(quillrank PROPERTIES
        MACOSX_BUNDLE TRUE
        MACOSX_BUNDLE_BUNDLE_NAME Quillrank
        MACOSX_BUNDLE_GUI_IDENTIFIER "${QUILLRANK_APP_ID}"
        MACOSX_BUNDLE_ICON_FILE quillrank.icns
        MACOSX_BUNDLE_BUNDLE_VERSION "${PROJECT_VERSION}"
        MACOSX_BUNDLE_SHORT_VERSION_STRING "${PROJECT_VERSION}")
endif()

install(TARGETS quillrank
        RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
        BUNDLE DESTINATION .)
install(FILES readme.txt DESTINATION "${CMAKE_INSTALL_DOCDIR}")
if(WIN32)
    # Beside the program and its guide, named as Windows users open it.
    install(FILES LICENSE DESTINATION "${CMAKE_INSTALL_DOCDIR}" RENAME LICENSE.txt)
endif()

if(UNIX AND NOT APPLE)
    install(FILES "${quillrank_data}/quillrank.desktop"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
    # The type of the score files, which the desktop entry opens. Debian's
    # shared-mime-info and desktop-file-utils triggers update their caches.
    install(FILES "${quillrank_data}/quillrank-mime.xml"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages" RENAME quillrank.xml)

    # The 32 x 32 window icon itself, and the larger renderings of the same drawing.
    set(quillrank_hicolor "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
    install(FILES "${quillrank_window_icon}" DESTINATION "${quillrank_hicolor}/32x32/apps")
    foreach(size IN ITEMS 16 48 64 128 256)
        install(FILES "${quillrank_data}/icons/quillrank-${size}.png"
                DESTINATION "${quillrank_hicolor}/${size}x${size}/apps" RENAME quillrank.png)
    endforeach()

    configure_file("${quillrank_data}/quillrank.metainfo.xml.in"
                   "data/${QUILLRANK_APP_ID}.metainfo.xml" @ONLY)
    install(FILES "${CMAKE_CURRENT_BINARY_DIR}/data/${QUILLRANK_APP_ID}.metainfo.xml"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
endif()

# cpack -G DEB in the build folder; dpkg-shlibdeps works out the library packages.
if(NOT CPACK_GENERATOR AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set(CPACK_GENERATOR DEB)
endif()
set(CPACK_PACKAGE_NAME quillrank)
set(CPACK_PACKAGE_VENDOR "The Quillrank developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Quillrank makes new high-score files for the DOS games Commander Keen 1,"
    "2 and 3, and edits existing ones: names and scores, the ship parts of"
    "episode 1 and the cities saved of episode 2.")
set(CPACK_PACKAGE_CONTACT "${QUILLRANK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Quillrank)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUILLRANK_PACKAGE_MAINTAINER}")
# An editor, so "utils"; the desktop entry still lists it among the games.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps adds the libraries the program links to these. It cannot see the
# plugins Qt loads at run time: Qt's package of platform plugins, which libqt6gui6
# only recommends (Debian 12 still ships the X11 plugin in libqt6gui6 itself), and
# Wayland's, needed only on a desktop without X11; nor Qt's own translations, which
# give the standard buttons (Cancel, ...) the language of the program's translation.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
