# The Debian package, made by CPack from the install rules; included by the top-level list.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME disc-catalog)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT ${DISC_CATALOG_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "browser for content discs for mobile phones")
set(CPACK_PACKAGE_DESCRIPTION
    "Disc Catalog opens a content disc for mobile phones, or an image file of one\n"
    "(ISO, BIN/CUE, NRG), read in place with no mounting, and shows what its\n"
    "catalogue lists: applications, games, manuals, ring-tone melodies, articles,\n"
    "pictures and video, with each item's screenshot and description. It opens an\n"
    "item's folder on the desktop, plays melodies, starts from the application menu,\n"
    "the file manager or a terminal, and writes nothing but what the user asks for.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${DISC_CATALOG_PUBLISHER_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Found by no library: the window's font, and xdg-open behind the desktop's "open".
# The melodies' General MIDI SoundFont (FluidSynth's own dependency names it too).
# libzip and nettle, loaded when a suite is first read, by Debian's name for a soname's package
# (libzip.so.4 is in libzip4).
set(suite_packages)
foreach(soname ${LIBZIP_SONAME} ${NETTLE_SONAME})
  string(REGEX REPLACE "^(lib[a-z0-9]+)\\.so\\.([0-9]+)$" "\\1\\2" package ${soname})
  if(package STREQUAL soname)
    message(FATAL_ERROR "no Debian package name for ${soname}")
  endif()
  list(APPEND suite_packages ${package})
endforeach()
list(JOIN suite_packages ", " suite_packages)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, xdg-utils, timgm6mb-soundfont | sf3-soundfont-gm, ${suite_packages}")
# Qt's own dialogs and buttons in Russian, as the window is.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
