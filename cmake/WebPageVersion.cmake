# Run after the page's files are written (cmake -P): the service worker, with the page's files
# and version filled in. The files are the page, its hashed files (whatever names this build gave
# them), the manifest and the icons; the version is the SHA-256 of their SHA-256s in that order,
# which the worker recomputes from what it downloads before it trusts a set.
# -DPAGE=folder -DTEMPLATE=web/sw.js
cmake_minimum_required(VERSION 3.25)
file(GLOB hashed RELATIVE "${PAGE}" "${PAGE}/*.*.js" "${PAGE}/*.*.wasm" "${PAGE}/*.*.data")
list(FILTER hashed INCLUDE REGEX "^(kolbrisk|page|sound)\\.[0-9a-f]+\\.[a-z]+$")
list(SORT hashed)
set(files index.html ${hashed} manifest.webmanifest icon-192.png icon-512.png
  icon-maskable-192.png icon-maskable-512.png)
set(hashes "")
set(PAGE_FILES "")
foreach(file ${files})
  file(SHA256 "${PAGE}/${file}" hash)
  string(APPEND hashes "${hash}")
  if(file STREQUAL "index.html")
    string(APPEND PAGE_FILES "\"/\"")
  else()
    string(APPEND PAGE_FILES ", \"/${file}\"")
  endif()
endforeach()
string(SHA256 PAGE_VERSION "${hashes}")
configure_file("${TEMPLATE}" "${PAGE}/sw.js" @ONLY)
