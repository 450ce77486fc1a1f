# Rasterises the sprite SVGs listed in the sprite manifest into PNGs and copies the fonts into the build's assets.
#
# Every manifest line is `<name> <file.svg> <width> <height>`: the sprite's name, its SVG under
# assets/sprites/, and its untrimmed frame size in stage units. Each sprite becomes
# ${BG_ASSET_DIR}/sprites/<name>.png at twice the stage size (the web page's packer and the tests read these),
# and, in the desktop tree, sprites/1x/, sprites/1.5x/ and sprites/2x/ at 1, 1.5 and 2 pixels per stage unit,
# opaque pictures as JPEG: the game loads the set nearest its window's density.
# The manifest itself is copied next to the PNGs: the game reads it at run time for the frame sizes.
# Target `bg_assets` (built by default) makes all of them.

# Found from this file's own place, so the rules work whichever project includes them.
get_filename_component(BG_SPRITE_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/../assets/sprites" ABSOLUTE)
set(BG_SPRITE_MANIFEST "${BG_SPRITE_SOURCE_DIR}/manifest.txt")
set(BG_SPRITE_OUTPUT_DIR "${BG_ASSET_DIR}/sprites")
set(BG_FONT_OUTPUT_DIR "${BG_ASSET_DIR}/fonts")
set(BG_FONT_SOURCE_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Folder holding DejaVuSans.ttf and DejaVuSans-Bold.ttf")

find_program(BG_RSVG_CONVERT rsvg-convert)
if(NOT BG_RSVG_CONVERT)
  message(FATAL_ERROR
    "rsvg-convert was not found; it rasterises the game's sprites. "
    "Install it (Debian: apt-get install librsvg2-bin) or configure with -DBG_ASSETS=OFF.")
endif()

if(NOT EXISTS "${BG_SPRITE_MANIFEST}")
  message(FATAL_ERROR "The sprite manifest ${BG_SPRITE_MANIFEST} is missing.")
endif()
# An edited manifest changes the set of build rules, so it must re-run the configure step.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${BG_SPRITE_MANIFEST}")

file(STRINGS "${BG_SPRITE_MANIFEST}" _bg_manifest_lines)
set(BG_SPRITE_NAMES "")
set(BG_SPRITE_PNGS "")
set(_bg_line_number 0)
foreach(_bg_line IN LISTS _bg_manifest_lines)
  math(EXPR _bg_line_number "${_bg_line_number} + 1")
  string(STRIP "${_bg_line}" _bg_line)
  if(_bg_line STREQUAL "" OR _bg_line MATCHES "^#")
    continue()
  endif()
  # The game parses the same file, so anything but the strict four-field form is an error here too.
  if(NOT _bg_line MATCHES "^([A-Za-z0-9_]+)[ \t]+([A-Za-z0-9_.-]+\\.svg)[ \t]+([1-9][0-9]*)[ \t]+([1-9][0-9]*)$")
    message(FATAL_ERROR
      "${BG_SPRITE_MANIFEST}:${_bg_line_number}: expected `<name> <file.svg> <width> <height>`, got: ${_bg_line}")
  endif()
  set(_bg_name "${CMAKE_MATCH_1}")
  set(_bg_svg "${BG_SPRITE_SOURCE_DIR}/${CMAKE_MATCH_2}")
  set(_bg_width "${CMAKE_MATCH_3}")
  set(_bg_height "${CMAKE_MATCH_4}")
  if("${_bg_name}" IN_LIST BG_SPRITE_NAMES)
    message(FATAL_ERROR "${BG_SPRITE_MANIFEST}:${_bg_line_number}: sprite `${_bg_name}` is listed twice.")
  endif()
  if(NOT EXISTS "${_bg_svg}")
    message(FATAL_ERROR "${BG_SPRITE_MANIFEST}:${_bg_line_number}: ${_bg_svg} does not exist.")
  endif()
  # A viewBox that disagrees with the frame size would stretch the art; say so early.
  file(READ "${_bg_svg}" _bg_svg_head LIMIT 1024)
  if(NOT _bg_svg_head MATCHES "viewBox=\"0 0 ${_bg_width} ${_bg_height}\"")
    message(WARNING "${_bg_svg}: viewBox is not \"0 0 ${_bg_width} ${_bg_height}\" as the manifest's frame size.")
  endif()

  math(EXPR _bg_px_width "${_bg_width} * 2")
  math(EXPR _bg_px_height "${_bg_height} * 2")
  set(_bg_png "${BG_SPRITE_OUTPUT_DIR}/${_bg_name}.png")
  add_custom_command(
    OUTPUT "${_bg_png}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${BG_SPRITE_OUTPUT_DIR}"
    COMMAND "${BG_RSVG_CONVERT}" --format=png --width=${_bg_px_width} --height=${_bg_px_height}
            --output "${_bg_png}" "${_bg_svg}"
    DEPENDS "${_bg_svg}"
    COMMENT "Rasterising sprite ${_bg_name} (${_bg_px_width}x${_bg_px_height})"
    VERBATIM)
  list(APPEND BG_SPRITE_NAMES "${_bg_name}")
  list(APPEND BG_SPRITE_PNGS "${_bg_png}")

  # The density sets: the game loads the one nearest the window's pixels per stage unit (1x, 1.5x, 2x), so
  # that neither memory nor the fill rate goes to pixels the screen cannot show. Opaque pictures are JPEG.
  if(BG_SDL AND NOT BG_WEB)
    foreach(_bg_density IN ITEMS 1x 1.5x 2x)
      if(_bg_density STREQUAL "1x")
        set(_bg_dw "${_bg_width}")
        set(_bg_dh "${_bg_height}")
      elseif(_bg_density STREQUAL "1.5x")
        math(EXPR _bg_dw "(${_bg_width} * 3 + 1) / 2")
        math(EXPR _bg_dh "(${_bg_height} * 3 + 1) / 2")
      else()
        set(_bg_dw "${_bg_px_width}")
        set(_bg_dh "${_bg_px_height}")
      endif()
      set(_bg_raster_dir "${CMAKE_BINARY_DIR}/sprite_raster/${_bg_density}")
      set(_bg_raster "${_bg_raster_dir}/${_bg_name}.png")
      set(_bg_stamp "${_bg_raster_dir}/${_bg_name}.done")
      add_custom_command(
        OUTPUT "${_bg_stamp}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${_bg_raster_dir}"
        COMMAND "${BG_RSVG_CONVERT}" --format=png --width=${_bg_dw} --height=${_bg_dh}
                --output "${_bg_raster}" "${_bg_svg}"
        COMMAND $<TARGET_FILE:bg_sprite_finish> "${_bg_raster}" "${BG_SPRITE_OUTPUT_DIR}/${_bg_density}"
                "${_bg_name}" "${_bg_stamp}"
        DEPENDS "${_bg_svg}" bg_sprite_finish
        COMMENT "Rasterising sprite ${_bg_name} at ${_bg_density} (${_bg_dw}x${_bg_dh})"
        VERBATIM)
      list(APPEND BG_SPRITE_PNGS "${_bg_stamp}")
    endforeach()
  endif()
endforeach()
if(NOT BG_SPRITE_NAMES)
  message(FATAL_ERROR "${BG_SPRITE_MANIFEST} lists no sprites.")
endif()

set(_bg_manifest_copy "${BG_SPRITE_OUTPUT_DIR}/manifest.txt")
add_custom_command(
  OUTPUT "${_bg_manifest_copy}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${BG_SPRITE_OUTPUT_DIR}"
  COMMAND "${CMAKE_COMMAND}" -E copy "${BG_SPRITE_MANIFEST}" "${_bg_manifest_copy}"
  DEPENDS "${BG_SPRITE_MANIFEST}"
  COMMENT "Copying the sprite manifest"
  VERBATIM)

set(BG_FONT_FILES "")
foreach(_bg_font IN ITEMS DejaVuSans.ttf DejaVuSans-Bold.ttf)
  set(_bg_font_source "${BG_FONT_SOURCE_DIR}/${_bg_font}")
  if(NOT EXISTS "${_bg_font_source}")
    message(FATAL_ERROR
      "${_bg_font_source} was not found; the game's text uses it. "
      "Install it (Debian: apt-get install fonts-dejavu-core) or set BG_FONT_SOURCE_DIR.")
  endif()
  set(_bg_font_copy "${BG_FONT_OUTPUT_DIR}/${_bg_font}")
  add_custom_command(
    OUTPUT "${_bg_font_copy}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${BG_FONT_OUTPUT_DIR}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${_bg_font_source}" "${_bg_font_copy}"
    DEPENDS "${_bg_font_source}"
    COMMENT "Copying font ${_bg_font}"
    VERBATIM)
  list(APPEND BG_FONT_FILES "${_bg_font_copy}")
endforeach()

add_custom_target(bg_assets ALL DEPENDS ${BG_SPRITE_PNGS} "${_bg_manifest_copy}" ${BG_FONT_FILES})
list(LENGTH BG_SPRITE_NAMES _bg_sprite_count)
message(STATUS "Sprites: ${_bg_sprite_count} from ${BG_SPRITE_MANIFEST}")
