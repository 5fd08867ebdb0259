# Links the game into the page's files: kolbrisk.js and kolbrisk.wasm beside web/index.html and
# the manifest, with the fonts cut to the game's characters and preloaded into kolbrisk.data at
# the path the text renderer looks in; then the icons and the service worker.
set(KOLBRISK_WEB_PAGE_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page's files are written")
set(font_folder /usr/share/fonts/truetype/dejavu)
foreach(face DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${font_folder}/${face})
    message(FATAL_ERROR "${font_folder}/${face} is missing: install fonts-dejavu-core")
  endif()
endforeach()

# Debian's python3, which has Debian's fonttools (any other on PATH may not).
find_program(DEBIAN_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(font_subset "${CMAKE_CURRENT_BINARY_DIR}/fonts")
file(GLOB text_folders LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/src/*)
# The services' pages are the browser's to draw, not the game's.
list(FILTER text_folders EXCLUDE REGEX "/(services|CMakeLists.txt)$")
file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h)
list(FILTER text_sources EXCLUDE REGEX "/src/services/")
add_custom_command(
  OUTPUT ${font_subset}/DejaVuSans.ttf ${font_subset}/DejaVuSans-Bold.ttf
  COMMAND ${DEBIAN_PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/web-fonts ${font_subset} ${font_folder} ${text_folders}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/web-fonts ${text_sources}
  COMMENT "Cutting the DejaVu faces to the game's characters")
add_custom_command(
  OUTPUT ${KOLBRISK_WEB_PAGE_OUT}/icon-192.png ${KOLBRISK_WEB_PAGE_OUT}/icon-512.png
  ${KOLBRISK_WEB_PAGE_OUT}/icon-maskable-192.png ${KOLBRISK_WEB_PAGE_OUT}/icon-maskable-512.png
  COMMAND ${DEBIAN_PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/web-icons ${KOLBRISK_WEB_PAGE_OUT}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/web-icons
  COMMENT "Drawing the page's icons")
add_custom_target(kolbrisk_page_assets DEPENDS
  ${font_subset}/DejaVuSans.ttf ${font_subset}/DejaVuSans-Bold.ttf
  ${KOLBRISK_WEB_PAGE_OUT}/icon-192.png ${KOLBRISK_WEB_PAGE_OUT}/icon-512.png
  ${KOLBRISK_WEB_PAGE_OUT}/icon-maskable-192.png ${KOLBRISK_WEB_PAGE_OUT}/icon-maskable-512.png)
add_dependencies(kolbrisk kolbrisk_page_assets)
# The icons too: the link's last step stamps the service worker with every file's hash, so a
# redrawn icon must link again or the worker would refuse the build it no longer matches. And
# the closure compiler's externs, which change what the link writes.
set_property(TARGET kolbrisk APPEND PROPERTY LINK_DEPENDS
  ${font_subset}/DejaVuSans.ttf ${font_subset}/DejaVuSans-Bold.ttf
  ${KOLBRISK_WEB_PAGE_OUT}/icon-192.png ${KOLBRISK_WEB_PAGE_OUT}/icon-512.png
  ${KOLBRISK_WEB_PAGE_OUT}/icon-maskable-192.png ${KOLBRISK_WEB_PAGE_OUT}/icon-maskable-512.png
  ${PROJECT_SOURCE_DIR}/web/closure-externs.js ${PROJECT_SOURCE_DIR}/web/page.js ${PROJECT_SOURCE_DIR}/web/sound.js
  ${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_SOURCE_DIR}/web/sw.js)

# CMake would mangle the dollar signs on a command line; emcc reads the list from a file.
set(library_funcs "${CMAKE_CURRENT_BINARY_DIR}/library-funcs.json")
file(WRITE "${library_funcs}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

# emcc's JavaScript goes through the closure compiler, a third of its size after brotli; Debian's
# emcc finds the compiler by the variable below, and only the link needs it. Names the compiler
# cannot see being used (by index.html and the page's tests) are kept by web/closure-externs.js.
set(closure_prefix /usr/local/lib/kolbrisk/closure-compiler-20220104.0.0)
find_program(KOLBRISK_CLOSURE_COMPILER google-closure-compiler
  PATHS ${closure_prefix}/node_modules/.bin NO_DEFAULT_PATH)
if(NOT KOLBRISK_CLOSURE_COMPILER)
  message(FATAL_ERROR "The closure compiler is missing from ${closure_prefix}: run scripts/install-deps --web")
endif()

set_target_properties(kolbrisk PROPERTIES
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${KOLBRISK_WEB_PAGE_OUT}"
  CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;EM_CLOSURE_COMPILER=${KOLBRISK_CLOSURE_COMPILER}")
# The code is compiled at -O3 (see Web.cmake); only the link's own optimiser (wasm-opt) works
# for size, which took 6 KB off the br-packed wasm without touching clang's inlining, and 2 KB
# more when it repeats its passes until they find nothing (a few seconds of the link).
target_link_options(kolbrisk PRIVATE
  -Oz
  -sBINARYEN_EXTRA_PASSES=--converge
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sFETCH=1
  -lidbfs.js
  -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"UTF8ToString\"]"
  "-sEXPORTED_FUNCTIONS=[\"_main\",\"_malloc\",\"_free\"]"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_funcs}"
  --closure 1
  "--closure-args=--externs=${PROJECT_SOURCE_DIR}/web/closure-externs.js"
  "SHELL:--preload-file ${font_subset}/DejaVuSans.ttf@${font_folder}/DejaVuSans.ttf"
  "SHELL:--preload-file ${font_subset}/DejaVuSans-Bold.ttf@${font_folder}/DejaVuSans-Bold.ttf")
add_custom_command(TARGET kolbrisk POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/manifest.webmanifest
    ${KOLBRISK_WEB_PAGE_OUT}/
  COMMAND ${CMAKE_COMMAND} -DPAGE=${KOLBRISK_WEB_PAGE_OUT} -DSOURCE=${PROJECT_SOURCE_DIR}/web
    -DPYTHON=${DEBIAN_PYTHON3} -DPRECOMPRESS=${PROJECT_SOURCE_DIR}/scripts/web-precompress
    -P ${PROJECT_SOURCE_DIR}/cmake/WebPageNames.cmake
  COMMAND ${CMAKE_COMMAND} -DPAGE=${KOLBRISK_WEB_PAGE_OUT} -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/sw.js
    -P ${PROJECT_SOURCE_DIR}/cmake/WebPageVersion.cmake)
