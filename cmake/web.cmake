# web.cmake -- the browser build's libraries, under the names the native build gets from find_package and
# pkg-config, so that the layers' CMakeLists.txt read the same in both builds.
#
# BG_WEB_LIBS is the folder scripts/web builds (lib/*.a, include/). Each archive is linked by its full path:
# emcc reads -lSDL2_mixer and the like as a request for its own port, which it would download.

if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "BG_WEB needs emscripten's CMake toolchain; scripts/web --build configures it.")
endif()
set(BG_WEB_LIBS "" CACHE PATH "The emcc-built libraries (scripts/web builds them into the user's cache)")
if(NOT EXISTS "${BG_WEB_LIBS}/lib/libSDL2.a" OR NOT EXISTS "${BG_WEB_LIBS}/lib/libcrypto.a")
  message(FATAL_ERROR "BG_WEB_LIBS='${BG_WEB_LIBS}' holds no web libraries; scripts/web --build makes them.")
endif()
set(_bg_web_include "${BG_WEB_LIBS}/include")

# emcc's JavaScript passes at link time need Debian's node modules (acorn), wherever the build is started from.
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

function(_bg_web_archive target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${BG_WEB_LIBS}/lib/${file}"
                                             INTERFACE_INCLUDE_DIRECTORIES "${_bg_web_include}")
endfunction()

_bg_web_archive(OpenSSL::Crypto libcrypto.a)
_bg_web_archive(PkgConfig::PUGIXML libpugixml.a)
_bg_web_archive(GTest::gtest libgtest.a)
_bg_web_archive(GTest::gtest_main libgtest_main.a)
set_target_properties(GTest::gtest_main PROPERTIES INTERFACE_LINK_LIBRARIES GTest::gtest)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_bg_web_include}")

# SDL2 with its image, font and sound libraries, FreeType under SDL2_ttf; the headers are included as <SDL.h>.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_bg_web_include}/SDL2"
  INTERFACE_LINK_LIBRARIES "${BG_WEB_LIBS}/lib/libSDL2_ttf.a;${BG_WEB_LIBS}/lib/libfreetype.a;${BG_WEB_LIBS}/lib/libSDL2_image.a;${BG_WEB_LIBS}/lib/libSDL2_mixer.a;${BG_WEB_LIBS}/lib/libSDL2.a")

# Every program but the page is a test run by node: it reads and writes this machine's files as they are (the
# test data, temporary folders), sees the process's environment (tests/web/node_pre.js), ends with main's status,
# and grows its memory as a native one would. The environment's JavaScript object is named in a file, since the
# `$` of its name does not survive a command line made by CMake.
set(_bg_node_pre "${CMAKE_SOURCE_DIR}/tests/web/node_pre.js")
set(_bg_node_funcs "${CMAKE_BINARY_DIR}/web_node_library_funcs.json")
file(WRITE "${_bg_node_funcs}" "[\"$ENV\"]\n")
# Their code is the page's, compiled the same way (-Os); only their link is lighter: -O1 leaves out Binaryen's
# optimisation of the whole program, which costs ten to twenty seconds a program on one core and saves them a
# few (the rules' tests under node take a few seconds longer in all). The page itself, which players
# download, keeps the full optimisation of its build type.
add_link_options(-sALLOW_MEMORY_GROWTH=1
  "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:BG_WEB_PAGE>>>:-O1;-sNODERAWFS=1;-sENVIRONMENT=node;-sEXIT_RUNTIME=1;-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_bg_node_funcs};--pre-js;${_bg_node_pre}>")

# Emscripten's libc++ 13 has coroutines only as <experimental/coroutine> (engine/coro.hpp picks it); clang 14
# warns on every use that the experimental form is going away, which is no news here.
add_compile_options(-Wno-deprecated-experimental-coroutine)
