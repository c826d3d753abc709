# The web build (emcmake, Debian's emscripten): the same sources compiled to WebAssembly.
# Emscripten looks for headers only in its own system root, so the header-only libraries the
# desktop takes from Debian (nlohmann json, stb) are shown to it through a folder of links to
# exactly those, never the whole of /usr/include, whose C library is not emscripten's.
if(NOT EMSCRIPTEN)
  return()
endif()

set(TARVIK_WEB_HEADERS "${CMAKE_BINARY_DIR}/web_headers")
file(MAKE_DIRECTORY "${TARVIK_WEB_HEADERS}")
foreach(library nlohmann stb)
  if(NOT EXISTS "/usr/include/${library}")
    message(FATAL_ERROR "web build: /usr/include/${library} is missing (scripts/install-deps)")
  endif()
  file(CREATE_LINK "/usr/include/${library}" "${TARVIK_WEB_HEADERS}/${library}" SYMBOLIC)
endforeach()
target_include_directories(tarvik_options SYSTEM INTERFACE "${TARVIK_WEB_HEADERS}")

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)

# What emscripten's older C++ library lacks (web/compat). Its inline-script macros (EM_ASM)
# name their arguments $0, $1, ..., which the compiler would otherwise warn about.
target_compile_options(tarvik_options INTERFACE
  "SHELL:-include ${CMAKE_SOURCE_DIR}/web/compat/tarvik_web_compat.h"
  -Wno-dollar-in-identifier-extension)

# The game reports failures by value, but the JSON library throws at its edges and the game
# catches there, so exceptions must be caught in the browser too (emscripten aborts otherwise).
target_compile_options(tarvik_options INTERFACE -fexceptions)
target_link_options(tarvik_options INTERFACE -fexceptions)
