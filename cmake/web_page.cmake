# web_page.cmake -- the browser build's page in ${CMAKE_BINARY_DIR}/page: the game's program (bubblegrove.js and
# .wasm), its data file (bubblegrove.data with its loader bubblegrove.data.js: the game's data folder), and
# the page's own files from web/ (index.html, the web app manifest, the service worker, the icons).
# Included from src/app/CMakeLists.txt when BG_WEB is on, after the bubblegrove target is made.

set(BG_WEB_PAGE_DIR "${CMAKE_BINARY_DIR}/page")
set(_bg_web_src "${CMAKE_SOURCE_DIR}/web")
set(_bg_web_pre "${CMAKE_SOURCE_DIR}/src/platform/web/bubblegrove_pre.js")

target_sources(bubblegrove PRIVATE "${CMAKE_SOURCE_DIR}/src/app/web_main.cpp")
target_link_libraries(bubblegrove PRIVATE bg_platform_web)
set_target_properties(bubblegrove PROPERTIES BG_WEB_PAGE TRUE RUNTIME_OUTPUT_DIRECTORY "${BG_WEB_PAGE_DIR}")

# SDL's own emscripten code calls these runtime functions from its inline JavaScript, which the linker cannot
# see; given as a file, since the `$` of their names does not survive a command line made by CMake.
set(_bg_web_funcs "${CMAKE_BINARY_DIR}/web_library_funcs.json")
file(WRITE "${_bg_web_funcs}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(bubblegrove PRIVATE
  -sENVIRONMENT=web -sUSE_SDL=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_bg_web_funcs}"
  "-sEXPORTED_RUNTIME_METHODS=[\"ccall\",\"UTF8ToString\"]"
  --pre-js "${_bg_web_pre}")
set_property(TARGET bubblegrove APPEND PROPERTY LINK_DEPENDS "${_bg_web_pre}" "${_bg_web_funcs}")

# The data file is packed apart from the program, so that new art or sounds need no new link. Packing takes
# a moment, so it runs on every build and replaces the files only when their content changed. The assets are
# first made for the download (web/pack_assets.py: sprites at a phone's density, the backgrounds as JPEG,
# music in mono at a lower rate rendered again by the sound generator, effects as ADPCM, fonts cut to the
# characters the game uses). The levels and the hint texts are in the same folder, as beside the desktop
# program; the page's game finds it all at /assets.
find_program(BG_PYTHON3 python3 REQUIRED)
# Debian's own Python, which has Debian's fontTools, for the assets made smaller for the download.
find_program(BG_DEBIAN_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(_bg_packager "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py")
if(NOT EXISTS "${_bg_packager}")
  message(FATAL_ERROR "emscripten's file packager is missing: ${_bg_packager}")
endif()
set(_bg_pack "${CMAKE_BINARY_DIR}/web_pack")
file(MAKE_DIRECTORY "${_bg_pack}")
# BG_WEB_BUILD_CACHE: a folder that keeps the assets made for the download and the compressed copies by what they
# were made from, for any tree of the same sources (scripts/web puts it in the user's cache).
set(BG_WEB_BUILD_CACHE "" CACHE PATH "Where the page's made assets and compressed copies are kept between trees")
set(_bg_cache_args "")
if(BG_WEB_BUILD_CACHE)
  set(_bg_cache_args --cache "${BG_WEB_BUILD_CACHE}")
endif()
set(_bg_pack_args ${_bg_cache_args})
if(BG_SOUNDGEN)
  list(APPEND _bg_pack_args --soundgen "${BG_SOUNDGEN}")
endif()
set(_bg_web_assets "${CMAKE_BINARY_DIR}/web_assets")
add_custom_target(bg_web_data ALL
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${_bg_pack}" "${BG_WEB_PAGE_DIR}"
  COMMAND "${BG_DEBIAN_PYTHON3}" "${_bg_web_src}/pack_assets.py" "${BG_ASSET_DIR}" "${CMAKE_SOURCE_DIR}"
          "${_bg_web_assets}" ${_bg_pack_args}
  COMMAND "${BG_PYTHON3}" "${_bg_packager}" bubblegrove.data
          --preload "${_bg_web_assets}@/assets"
          --js-output=bubblegrove.data.js --no-node
  COMMAND "${BG_PYTHON3}" "${_bg_web_src}/stable_package.py" bubblegrove.data.js bubblegrove.data
  COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${_bg_pack}/bubblegrove.data" "${_bg_pack}/bubblegrove.data.js"
          "${BG_WEB_PAGE_DIR}"
  # From its own folder, so that the loader names its data file "bubblegrove.data", not by the build's path.
  WORKING_DIRECTORY "${_bg_pack}"
  COMMENT "Packing the browser's data file"
  VERBATIM)

# The page's own files, and the icons rasterised from their SVG at the sizes the manifest lists.
# index.html and sw.js are written by the last step, below.
set(_bg_web_files manifest.webmanifest)
set(_bg_web_outputs "")
foreach(_f IN LISTS _bg_web_files)
  add_custom_command(OUTPUT "${BG_WEB_PAGE_DIR}/${_f}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${_bg_web_src}/${_f}" "${BG_WEB_PAGE_DIR}/${_f}"
    DEPENDS "${_bg_web_src}/${_f}" VERBATIM)
  list(APPEND _bg_web_outputs "${BG_WEB_PAGE_DIR}/${_f}")
endforeach()
find_program(BG_RSVG_CONVERT rsvg-convert REQUIRED)
foreach(_icon IN ITEMS icon:192 icon:512 icon-maskable:512 icon:180)
  string(REPLACE ":" ";" _parts "${_icon}")
  list(GET _parts 0 _name)
  list(GET _parts 1 _size)
  set(_png "${BG_WEB_PAGE_DIR}/${_name}-${_size}.png")
  add_custom_command(OUTPUT "${_png}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${BG_WEB_PAGE_DIR}"
    COMMAND "${BG_RSVG_CONVERT}" --format=png --width=${_size} --height=${_size} --output "${_png}"
            "${_bg_web_src}/${_name}.svg"
    DEPENDS "${_bg_web_src}/${_name}.svg" VERBATIM)
  list(APPEND _bg_web_outputs "${_png}")
endforeach()
add_custom_target(bg_web_page_files ALL DEPENDS ${_bg_web_outputs})

# Once every file is there: index.html with the download's sizes, sw.js with the list of files and the build's
# version, and the gzip and brotli copies the server sends (web/finish_page.py). It runs on every build and
# replaces only what changed.
add_custom_target(bg_web_finish ALL
  COMMAND "${BG_DEBIAN_PYTHON3}" "${_bg_web_src}/finish_page.py" "${_bg_web_src}" "${BG_WEB_PAGE_DIR}"
          ${_bg_cache_args}
  COMMENT "Finishing the browser's page"
  VERBATIM)
add_dependencies(bg_web_finish bubblegrove bg_web_data bg_web_page_files)

# The assets are made by targets of other folders, some defined after this one.
function(_bg_web_data_after_assets)
  foreach(_t bg_assets bg_sounds bg_data)
    if(TARGET ${_t})
      add_dependencies(bg_web_data ${_t})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _bg_web_data_after_assets)
