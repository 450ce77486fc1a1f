# sanitize.cmake -- a fuzzing tree: every library is built with the sanitizers, and all but the layers listed in
# coverage_ignore.txt with libFuzzer's coverage.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "BG_FUZZ needs clang's libFuzzer: configure with -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
endif()
# The list's digest is in the flags, so that an edit of it rebuilds the tree and misses the compiler cache (which
# knows the list by its name only).
set(bg_coverage_ignore ${CMAKE_CURRENT_LIST_DIR}/coverage_ignore.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${bg_coverage_ignore})
file(MD5 ${bg_coverage_ignore} bg_coverage_ignore_md5)
# Named from the build tree, where Ninja runs the compiler, so that a clone at another path gets the same objects
# from the compiler cache (which rewrites the paths of the options it knows, and this is not one of them).
if(CMAKE_GENERATOR MATCHES "Ninja")
  file(RELATIVE_PATH bg_coverage_ignore "${CMAKE_BINARY_DIR}" "${bg_coverage_ignore}")
endif()
# Clang 14 cannot assemble a coroutine built with both the coverage and the function-type check ("Cannot
# represent a difference across sections"); that one check is left out.
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer
                    -fno-sanitize-recover=undefined
                    -fsanitize-coverage-ignorelist=${bg_coverage_ignore} -DBG_COVERAGE_IGNORE=${bg_coverage_ignore_md5})
add_link_options(-fsanitize=address,undefined)
