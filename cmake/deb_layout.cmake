# Run by CPack's DEB generator on its staged /usr tree, before it packs it: the two places where a Debian
# package of a game differs from `cmake --install --prefix /usr`.
#  - The program goes in /usr/games, as Debian keeps games (on every user's PATH; the menu entry runs it by
#    name). From there the data folder is still ../share/bubblegrove.
#  - The DejaVu fonts become (relative) links to the system's copies (the package depends on fonts-dejavu-core), so
#    the package carries no second copy of them.
set(_usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
if(NOT EXISTS "${_usr}/bin/bubblegrove")
  message(FATAL_ERROR "deb_layout: no program at ${_usr}/bin/bubblegrove")
endif()
file(MAKE_DIRECTORY "${_usr}/games")
file(RENAME "${_usr}/bin/bubblegrove" "${_usr}/games/bubblegrove")
file(REMOVE "${_usr}/bin")
file(GLOB _fonts "${_usr}/share/bubblegrove/fonts/DejaVu*.ttf")
if(NOT _fonts)
  message(FATAL_ERROR "deb_layout: no DejaVu fonts in ${_usr}/share/bubblegrove/fonts")
endif()
foreach(_font IN LISTS _fonts)
  get_filename_component(_name "${_font}" NAME)
  file(REMOVE "${_font}")
  file(CREATE_LINK "../../fonts/truetype/dejavu/${_name}" "${_font}" SYMBOLIC)
endforeach()
