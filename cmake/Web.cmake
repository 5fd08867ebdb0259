# Settings of the browser build (emcc from Debian's emscripten, whose C++ library is libc++ 13).
# SDL2, FreeType and SDL2_ttf come from the prefix scripts/build-web-libs fills.
set(KOLBRISK_WEB_PREFIX "" CACHE PATH "Prefix holding SDL2, FreeType and SDL2_ttf built with emcc")
if(NOT KOLBRISK_WEB_PREFIX)
  message(FATAL_ERROR "KOLBRISK_WEB_PREFIX is not set; build with `make web`")
endif()
list(APPEND CMAKE_PREFIX_PATH "${KOLBRISK_WEB_PREFIX}")
list(APPEND CMAKE_FIND_ROOT_PATH "${KOLBRISK_WEB_PREFIX}")

# libc++ 13 lacks <coroutine>; the shim gives the standard names over <experimental/coroutine>.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/engine/web/shim)
# The compiler (clang 14) finds the traits through the shim's names but, seeing where they are
# declared, warns that the experimental ones will go; a second, standard-namespace definition
# beside them is refused as a mixed use. The warning is the cost of this library version.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# nlohmann/json and stb are header-only: take Debian's headers alone, never the rest of
# /usr/include, whose glibc headers would shadow emscripten's own C library.
set(web_headers "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${web_headers}")
file(CREATE_LINK /usr/include/nlohmann "${web_headers}/nlohmann" SYMBOLIC)
file(CREATE_LINK /usr/include/stb "${web_headers}/stb" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${web_headers}"
  INTERFACE_INCLUDE_DIRECTORIES "${web_headers}")

# The game catches exceptions (a failed routine is logged, not fatal), which emcc leaves off
# unless asked. WebAssembly's own exceptions rather than emcc's JavaScript ones: measured on the
# game, a wasm of 1.98 MB instead of 2.15 MB (521 KB instead of 533 KB as br), with no more work
# per frame. -Oz would save another 28 KB as br, but cost 10 to 30 % more work per frame.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# emscripten's own system root carries a configuration for its SDL port, which it would try to
# fetch: point at ours by name.
set(SDL2_DIR "${KOLBRISK_WEB_PREFIX}/lib/cmake/SDL2" CACHE PATH "" FORCE)
set(SDL2_ttf_DIR "${KOLBRISK_WEB_PREFIX}/lib/cmake/SDL2_ttf" CACHE PATH "" FORCE)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
