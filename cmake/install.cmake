# Installs the game under the usual layout (GNU install dirs) and packs it as a Debian package (CPack):
#   bin/bubblegrove                                     the program
#   share/bubblegrove/                                  its data folder (the one it finds from its own folder)
#   share/applications/<id>.desktop                     the menu entry
#   share/metainfo/<id>.metainfo.xml                    the AppStream description, for software centres
#   share/icons/hicolor/<N>x<N>/apps/<id>.png, scalable/apps/<id>.svg    the icon (the page's icon too)
#   share/man/man6/bubblegrove.6.gz                     the manual page
#   share/doc/bubblegrove/copyright, changelog.gz        the copyright and the release history
# The tree holds no path of the build or the checkout, so it works from any prefix, moved or not. Nothing in it is
# written at run time: the progress is saved in the player's data folder.
# Included from the top CMakeLists.txt for the window build that makes its own data folder.

set(BG_APP_ID "org.example.bubblegrove.BubbleGrove" CACHE STRING
    "The game's desktop id: the names of its menu entry, icon and metainfo file")
set(BG_HOMEPAGE "https://bubblegrove.example.org" CACHE STRING
    "The game's home page; the metainfo's screenshots are its packaging/screenshots/ files there")
set(BG_MAINTAINER "The Bubble Grove developers <bubblegrove@example.org>" CACHE STRING
    "The Debian package's maintainer")

set(_bg_pkg_src "${CMAKE_SOURCE_DIR}/packaging")
set(_bg_pkg "${CMAKE_BINARY_DIR}/packaging")
configure_file("${_bg_pkg_src}/bubblegrove.desktop.in" "${_bg_pkg}/${BG_APP_ID}.desktop" @ONLY)
configure_file("${_bg_pkg_src}/bubblegrove.metainfo.xml.in" "${_bg_pkg}/${BG_APP_ID}.metainfo.xml" @ONLY)

# The icon at the hicolor theme's usual sizes, from the one drawing the page uses too.
set(_bg_icon_svg "${CMAKE_SOURCE_DIR}/web/icon.svg")
set(_bg_pkg_outputs "")
foreach(_bg_size IN ITEMS 16 22 24 32 48 64 128 256 512)
  set(_bg_icon_dir "${_bg_pkg}/icons/${_bg_size}x${_bg_size}/apps")
  add_custom_command(
    OUTPUT "${_bg_icon_dir}/${BG_APP_ID}.png"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${_bg_icon_dir}"
    COMMAND "${BG_RSVG_CONVERT}" --format=png --width=${_bg_size} --height=${_bg_size}
            --output "${_bg_icon_dir}/${BG_APP_ID}.png" "${_bg_icon_svg}"
    DEPENDS "${_bg_icon_svg}"
    COMMENT "Rasterising the icon at ${_bg_size}x${_bg_size}"
    VERBATIM)
  list(APPEND _bg_pkg_outputs "${_bg_icon_dir}/${BG_APP_ID}.png")
endforeach()

# The manual page, compressed as a distribution installs it (no name or time in the gzip header).
find_program(BG_GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT "${_bg_pkg}/bubblegrove.6.gz"
  COMMAND "${CMAKE_COMMAND}" -E copy "${_bg_pkg_src}/bubblegrove.6" "${_bg_pkg}/bubblegrove.6"
  COMMAND "${BG_GZIP}" -9nf "${_bg_pkg}/bubblegrove.6"
  DEPENDS "${_bg_pkg_src}/bubblegrove.6"
  VERBATIM)
list(APPEND _bg_pkg_outputs "${_bg_pkg}/bubblegrove.6.gz")
# The Debian changelog, compressed the same way; the copyright file beside it.
add_custom_command(
  OUTPUT "${_bg_pkg}/changelog.gz"
  COMMAND "${CMAKE_COMMAND}" -E copy "${_bg_pkg_src}/changelog" "${_bg_pkg}/changelog"
  COMMAND "${BG_GZIP}" -9nf "${_bg_pkg}/changelog"
  DEPENDS "${_bg_pkg_src}/changelog"
  VERBATIM)
list(APPEND _bg_pkg_outputs "${_bg_pkg}/changelog.gz")
add_custom_target(bg_desktop_files ALL DEPENDS ${_bg_pkg_outputs})

install(TARGETS bubblegrove RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${BG_ASSET_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/bubblegrove")
install(FILES "${_bg_pkg}/${BG_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${_bg_pkg}/${BG_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(DIRECTORY "${_bg_pkg}/icons/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
install(FILES "${_bg_icon_svg}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${BG_APP_ID}.svg")
install(FILES "${_bg_pkg}/bubblegrove.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${_bg_pkg_src}/copyright" "${_bg_pkg}/changelog.gz" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/bubblegrove")

# The Debian package (scripts/package): the same tree under /usr, the program stripped, the dependencies
# read from the libraries it links; the program in /usr/games and the fonts the system's (deb_layout.cmake).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bubblegrove)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Bubble Grove developers")
set(CPACK_PACKAGE_CONTACT "${BG_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bubble shooter in a storybook grove")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Aim above the launcher, see the path the ball will take off the walls, and
let go to shoot. Three or more balls of one colour burst, and the balls that
no longer hang from the top fall away.

Fifty-four levels in six worlds: puzzle levels with a queue of balls to fill,
target levels, and arcade levels with scrolling rows and a timer bottle.
Every colour also carries its own shape, so the game can be played without
telling colours apart.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${BG_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_SOURCE_DIR}/cmake/deb_layout.cmake")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
