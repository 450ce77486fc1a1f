# The game's data folder in the build tree, ${BG_ASSET_DIR} (assets/ beside the program): the game finds it
# at run time, as an installed game finds share/bubblegrove. This puts in the files that need no making:
# the levels (levels/level<N>.xml) and the hint texts (hints.json). The sprites, their manifest and the
# fonts (cmake/assets.cmake) and the sounds (tools/soundgen) are made into the same folder; a tree built
# without them (BG_ASSETS off) still gets the manifest, which the rules read for the frame sizes.
# Target `bg_data` (built by default).

get_filename_component(_bg_data_source "${CMAKE_CURRENT_LIST_DIR}/../data" ABSOLUTE)
get_filename_component(_bg_sprite_source "${CMAKE_CURRENT_LIST_DIR}/../assets/sprites" ABSOLUTE)
file(GLOB _bg_level_files CONFIGURE_DEPENDS "${_bg_data_source}/levels/level*.xml")
set(_bg_data_copies "")
function(_bg_copy_data source destination)
  add_custom_command(
    OUTPUT "${destination}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${destination}"
    DEPENDS "${source}"
    VERBATIM)
  set(_bg_data_copies ${_bg_data_copies} "${destination}" PARENT_SCOPE)
endfunction()
file(MAKE_DIRECTORY "${BG_ASSET_DIR}/levels" "${BG_ASSET_DIR}/sprites")
foreach(_bg_level IN LISTS _bg_level_files)
  get_filename_component(_bg_name "${_bg_level}" NAME)
  _bg_copy_data("${_bg_level}" "${BG_ASSET_DIR}/levels/${_bg_name}")
endforeach()
_bg_copy_data("${_bg_data_source}/hints.json" "${BG_ASSET_DIR}/hints.json")
if(NOT BG_ASSETS)
  _bg_copy_data("${_bg_sprite_source}/manifest.txt" "${BG_ASSET_DIR}/sprites/manifest.txt")
endif()
add_custom_target(bg_data ALL DEPENDS ${_bg_data_copies} COMMENT "The game's data folder")
