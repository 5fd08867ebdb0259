# Run after the page's files are written (cmake -P): the service worker, with the page's version
# filled in. The version is the SHA-256 of the files' SHA-256s in the worker's order, which the
# worker recomputes from what it downloads before it trusts a set.
# -DPAGE=folder -DTEMPLATE=web/sw.js
set(files index.html kolbrisk.js kolbrisk.wasm kolbrisk.data manifest.webmanifest
  icon-192.png icon-512.png icon-maskable-192.png icon-maskable-512.png)
set(hashes "")
foreach(file ${files})
  file(SHA256 "${PAGE}/${file}" hash)
  string(APPEND hashes "${hash}")
endforeach()
string(SHA256 PAGE_VERSION "${hashes}")
configure_file("${TEMPLATE}" "${PAGE}/sw.js" @ONLY)
