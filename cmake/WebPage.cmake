# Links the game into the page's files: kolbrisk.js and kolbrisk.wasm beside web/index.html,
# with the fonts preloaded into kolbrisk.data at the path the text renderer looks in.
set(KOLBRISK_WEB_PAGE_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page's files are written")
set(font_folder /usr/share/fonts/truetype/dejavu)
foreach(face DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${font_folder}/${face})
    message(FATAL_ERROR "${font_folder}/${face} is missing: install fonts-dejavu-core")
  endif()
endforeach()

# CMake would mangle the dollar signs on a command line; emcc reads the list from a file.
set(library_funcs "${CMAKE_CURRENT_BINARY_DIR}/library-funcs.json")
file(WRITE "${library_funcs}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

set_target_properties(kolbrisk PROPERTIES
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${KOLBRISK_WEB_PAGE_OUT}")
target_link_options(kolbrisk PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sFETCH=1
  -lidbfs.js
  -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=[\"FS\"]"
  "-sEXPORTED_FUNCTIONS=[\"_main\",\"_malloc\",\"_free\"]"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_funcs}"
  "SHELL:--preload-file ${font_folder}/DejaVuSans.ttf@${font_folder}/DejaVuSans.ttf"
  "SHELL:--preload-file ${font_folder}/DejaVuSans-Bold.ttf@${font_folder}/DejaVuSans-Bold.ttf")
add_custom_command(TARGET kolbrisk POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/index.html ${KOLBRISK_WEB_PAGE_OUT}/index.html)
