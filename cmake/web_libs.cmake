# web_libs.cmake -- builds the browser game's C and C++ libraries with emcc from Debian's source packages.
#
# scripts/web writes a two-line CMakeLists.txt that includes this file and configures it with emscripten's
# toolchain, so that these libraries are built once per set of source versions and kept in the user's cache.
# Emscripten's own ports of SDL, FreeType, zlib and libpng would download their sources at link time; nothing
# here does. The sources are compiled directly (against SDL's SDL_config_emscripten.h), never through their own
# configure steps, which would link a test program for every check.
#
# Input: BG_SRC_SDL2, BG_SRC_SDL2_IMAGE, BG_SRC_SDL2_MIXER, BG_SRC_SDL2_TTF, BG_SRC_FREETYPE, BG_SRC_PUGIXML,
#        BG_SRC_GTEST (extracted source folders). `cmake --install` puts lib/*.a and include/ under the prefix.

foreach(_src BG_SRC_SDL2 BG_SRC_SDL2_IMAGE BG_SRC_SDL2_MIXER BG_SRC_SDL2_TTF BG_SRC_FREETYPE BG_SRC_PUGIXML
             BG_SRC_GTEST)
  if(NOT IS_DIRECTORY "${${_src}}")
    message(FATAL_ERROR "${_src} is not a source folder: '${${_src}}'")
  endif()
endforeach()

# Warnings of other projects' code are theirs; the game's build keeps its own on. Optimised for size: every
# byte is downloaded by a phone, and none of these libraries is where the game spends its time.
set(_bg_lib_flags -Os -w)
set(_bg_inc "${CMAKE_BINARY_DIR}/include")

# ---- SDL2: the generic sources of each subsystem plus the emscripten and dummy back ends that
# SDL_config_emscripten.h enables; everything else in the tree is for other systems.
set(_sdl "${BG_SRC_SDL2}/src")
file(GLOB _sdl_sources
  ${_sdl}/*.c ${_sdl}/atomic/*.c ${_sdl}/audio/*.c ${_sdl}/cpuinfo/*.c ${_sdl}/dynapi/*.c ${_sdl}/events/*.c
  ${_sdl}/file/*.c ${_sdl}/haptic/*.c ${_sdl}/joystick/*.c ${_sdl}/locale/*.c ${_sdl}/misc/*.c ${_sdl}/power/*.c
  ${_sdl}/render/*.c ${_sdl}/render/opengles2/*.c ${_sdl}/render/software/*.c ${_sdl}/sensor/*.c
  ${_sdl}/stdlib/*.c ${_sdl}/thread/*.c ${_sdl}/timer/*.c ${_sdl}/video/*.c ${_sdl}/video/yuv2rgb/*.c
  ${_sdl}/audio/emscripten/*.c ${_sdl}/audio/disk/*.c ${_sdl}/audio/dummy/*.c
  ${_sdl}/filesystem/emscripten/*.c ${_sdl}/haptic/dummy/*.c ${_sdl}/joystick/emscripten/*.c
  ${_sdl}/joystick/virtual/*.c ${_sdl}/loadso/dlopen/*.c ${_sdl}/locale/emscripten/*.c
  ${_sdl}/misc/emscripten/*.c ${_sdl}/power/emscripten/*.c ${_sdl}/sensor/dummy/*.c
  ${_sdl}/thread/generic/*.c ${_sdl}/timer/unix/*.c ${_sdl}/video/emscripten/*.c)
# SDL's headers as the game sees them, with one change: SDL's own character conversion instead of the C
# library's iconv. The game converts no text itself, and SDL's own uses (UTF-8 to and from UTF-16/32) are
# all forms its conversion knows; the C library's iconv brings its tables of the East Asian legacy encodings,
# some 120 KB of the download.
file(GLOB _sdl_headers "${BG_SRC_SDL2}/include/*.h")
file(COPY ${_sdl_headers} DESTINATION "${_bg_inc}/SDL2")
file(READ "${BG_SRC_SDL2}/include/SDL_config_emscripten.h" _sdl_config)
foreach(_def HAVE_ICONV HAVE_ICONV_H)
  string(REGEX REPLACE "\n#define ${_def} 1" "\n/* ${_def}: SDL's own conversion in the browser build */" _sdl_config
         "${_sdl_config}")
endforeach()
file(WRITE "${_bg_inc}/SDL2/SDL_config_emscripten.h" "${_sdl_config}")
file(GLOB _sdl_headers "${_bg_inc}/SDL2/*.h")
add_library(SDL2 STATIC ${_sdl_sources})
target_include_directories(SDL2 PRIVATE "${_bg_inc}/SDL2")
# Drawing is WebGL's (SDL's GLES2 renderer) and no video is shown: no software renderer, no YUV formats, no
# run-length encoded surfaces.
target_compile_definitions(SDL2 PRIVATE SDL_VIDEO_RENDER_SW=0 SDL_HAVE_YUV=0 SDL_HAVE_RLE=0)
target_compile_options(SDL2 PRIVATE ${_bg_lib_flags})
install(FILES ${_sdl_headers} DESTINATION include/SDL2)

# ---- FreeType for SDL2_ttf: TrueType fonts only, without zlib, libpng, bzip2, Brotli or HarfBuzz.
set(_ft "${BG_SRC_FREETYPE}")
file(COPY "${_ft}/include/" DESTINATION "${_bg_inc}/freetype2")
file(READ "${_ft}/include/freetype/config/ftoption.h" _ftoption)
foreach(_opt FT_CONFIG_OPTION_USE_ZLIB FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_USE_BZIP2
             FT_CONFIG_OPTION_USE_PNG FT_CONFIG_OPTION_USE_HARFBUZZ FT_CONFIG_OPTION_USE_BROTLI
             FT_CONFIG_OPTION_MAC_FONTS FT_CONFIG_OPTION_SVG)
  string(REGEX REPLACE "\n#define ${_opt}[^\n]*" "\n/* ${_opt}: not in the browser build */" _ftoption "${_ftoption}")
endforeach()
file(WRITE "${_bg_inc}/freetype2/freetype/config/ftoption.h" "${_ftoption}")
file(WRITE "${_bg_inc}/freetype2/freetype/config/ftmodule.h"
  "/* The modules the game's fonts need. */\n"
  "FT_USE_MODULE( FT_Module_Class, autofit_module_class )\n"
  "FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )\n"
  "FT_USE_MODULE( FT_Module_Class, psnames_module_class )\n"
  "FT_USE_MODULE( FT_Module_Class, sfnt_module_class )\n"
  "FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )\n")
add_library(freetype STATIC
  ${_ft}/src/base/ftbase.c ${_ft}/src/base/ftinit.c ${_ft}/src/base/ftsystem.c ${_ft}/src/base/ftdebug.c
  ${_ft}/src/base/ftbbox.c ${_ft}/src/base/ftbitmap.c ${_ft}/src/base/ftglyph.c ${_ft}/src/base/ftstroke.c
  ${_ft}/src/base/ftsynth.c ${_ft}/src/base/ftmm.c ${_ft}/src/base/ftgasp.c ${_ft}/src/base/ftfstype.c
  ${_ft}/src/autofit/autofit.c ${_ft}/src/truetype/truetype.c ${_ft}/src/sfnt/sfnt.c
  ${_ft}/src/smooth/smooth.c ${_ft}/src/psnames/psnames.c)
target_include_directories(freetype PRIVATE "${_bg_inc}/freetype2")
target_compile_definitions(freetype PRIVATE FT2_BUILD_LIBRARY)
target_compile_options(freetype PRIVATE ${_bg_lib_flags})
install(DIRECTORY "${_bg_inc}/freetype2" DESTINATION include)

# The SDL_* libraries include <SDL.h> from the copy above; they see the headers as the game does.

# ---- SDL2_image: PNG and JPEG through stb_image (no libpng, no libjpeg), and PNG saving through its bundled
# miniz. SDL_image tells the two apart by their first bytes, whatever the file's name: the browser's data file
# holds the backgrounds as JPEG (web/pack_assets.py). The other formats' files are compiled too: without their
# LOAD_ switch each is only the "not this format" answer.
set(_img "${BG_SRC_SDL2_IMAGE}")
file(GLOB _img_sources ${_img}/IMG*.c)
list(REMOVE_ITEM _img_sources ${_img}/IMG_WIC.c)
add_library(SDL2_image STATIC ${_img_sources})
target_include_directories(SDL2_image PRIVATE "${_bg_inc}/SDL2" "${_img}")
target_compile_definitions(SDL2_image PRIVATE LOAD_PNG LOAD_JPG USE_STBIMAGE SDL_IMAGE_SAVE_PNG=1)
target_compile_options(SDL2_image PRIVATE ${_bg_lib_flags})
install(FILES ${_img}/SDL_image.h DESTINATION include/SDL2)

# ---- SDL2_mixer: WAV effects and Ogg Vorbis music through its bundled stb_vorbis (no libogg, libvorbis).
set(_mix "${BG_SRC_SDL2_MIXER}")
file(GLOB _mix_sources ${_mix}/src/*.c)
add_library(SDL2_mixer STATIC ${_mix_sources} ${_mix}/src/codecs/music_wav.c ${_mix}/src/codecs/music_ogg_stb.c
  ${_mix}/src/codecs/load_aiff.c ${_mix}/src/codecs/load_voc.c ${_mix}/src/codecs/mp3utils.c)
target_include_directories(SDL2_mixer PRIVATE "${_bg_inc}/SDL2" "${_mix}/include" "${_mix}/src"
  "${_mix}/src/codecs")
target_compile_definitions(SDL2_mixer PRIVATE MUSIC_WAV MUSIC_OGG OGG_USE_STB)
target_compile_options(SDL2_mixer PRIVATE ${_bg_lib_flags})
install(FILES ${_mix}/include/SDL_mixer.h DESTINATION include/SDL2)

# ---- SDL2_ttf on the FreeType above, without HarfBuzz.
set(_ttf "${BG_SRC_SDL2_TTF}")
add_library(SDL2_ttf STATIC ${_ttf}/SDL_ttf.c)
target_include_directories(SDL2_ttf PRIVATE "${_bg_inc}/SDL2" "${_bg_inc}/freetype2")
target_compile_definitions(SDL2_ttf PRIVATE TTF_USE_HARFBUZZ=0)
target_compile_options(SDL2_ttf PRIVATE ${_bg_lib_flags})
install(FILES ${_ttf}/SDL_ttf.h DESTINATION include/SDL2)

# ---- pugixml, the level files' reader.
add_library(pugixml STATIC ${BG_SRC_PUGIXML}/src/pugixml.cpp)
target_compile_options(pugixml PRIVATE -Os)
install(FILES ${BG_SRC_PUGIXML}/src/pugixml.hpp ${BG_SRC_PUGIXML}/src/pugiconfig.hpp DESTINATION include)

# ---- GoogleTest, from the sources Debian's libgtest-dev ships, for the rules' tests under node.
set(_gt "${BG_SRC_GTEST}/googletest")
add_library(gtest STATIC ${_gt}/src/gtest-all.cc)
add_library(gtest_main STATIC ${_gt}/src/gtest_main.cc)
foreach(_t gtest gtest_main)
  target_include_directories(${_t} PRIVATE "${_gt}" "${_gt}/include")
  target_compile_options(${_t} PRIVATE -O2 -w)
endforeach()
install(DIRECTORY "${_gt}/include/gtest" DESTINATION include)

install(TARGETS SDL2 freetype SDL2_image SDL2_mixer SDL2_ttf pugixml gtest gtest_main ARCHIVE DESTINATION lib)
