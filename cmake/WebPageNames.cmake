# Run after the link (cmake -P): copies the wasm, the data and the page's scripts to names that
# carry the first 16 hex digits of their content's SHA-256 ("kolbrisk.<hash>.wasm"), packs the
# wasm and the data as brotli beside them, writes index.html from its template with those names
# filled in, and removes the hashed files of earlier builds. A browser may keep a hashed file for
# good: a new build is new names, which only index.html (always asked again) leads to.
# -DPAGE=folder -DSOURCE=web -DPYTHON=python3 -DPRECOMPRESS=scripts/web-precompress
cmake_minimum_required(VERSION 3.25)
set(kept "")
set(PAGE_BYTES 0)
foreach(entry "SCRIPT;${PAGE}/kolbrisk.js" "WASM;${PAGE}/kolbrisk.wasm"
              "DATA;${PAGE}/kolbrisk.data" "PAGE_SCRIPT;${SOURCE}/page.js"
              "SOUND;${SOURCE}/sound.js")
  list(GET entry 0 key)
  list(GET entry 1 file)
  file(SHA256 "${file}" hash)
  string(SUBSTRING "${hash}" 0 16 hash)
  get_filename_component(stem "${file}" NAME_WLE)
  get_filename_component(extension "${file}" LAST_EXT)
  set(name "${stem}.${hash}${extension}")
  if(NOT EXISTS "${PAGE}/${name}")
    file(COPY_FILE "${file}" "${PAGE}/${name}")
  endif()
  set(${key} "${name}")
  if(key STREQUAL "WASM" OR key STREQUAL "DATA")
    file(SIZE "${file}" size)
    math(EXPR PAGE_BYTES "${PAGE_BYTES} + ${size}")
  endif()
  list(APPEND kept "${name}")
  if(key STREQUAL "WASM" OR key STREQUAL "DATA")
    if(NOT EXISTS "${PAGE}/${name}.br")
      execute_process(COMMAND "${PYTHON}" "${PRECOMPRESS}" "${PAGE}/${name}"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()
    list(APPEND kept "${name}.br")
  endif()
endforeach()

file(GLOB hashed RELATIVE "${PAGE}" "${PAGE}/*.*.*")
foreach(name ${hashed})
  if(name MATCHES "^(kolbrisk|page|sound)\\.[0-9a-f]+\\." AND NOT name IN_LIST kept)
    file(REMOVE "${PAGE}/${name}")
  endif()
endforeach()
configure_file("${SOURCE}/index.html" "${PAGE}/index.html" @ONLY)
