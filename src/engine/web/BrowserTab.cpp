/*
 * Passes an address to the page's script, which turns the C string into a JavaScript one for
 * window.open.
 */
#include "engine/web/BrowserTab.h"

#include <emscripten/emscripten.h>

namespace {

// clang-format off
EM_JS(void, kolbrisk_open_tab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});
// clang-format on

}  // namespace

namespace kolbrisk::engine {

void BrowserTab::Open(const std::string& url) {
    kolbrisk_open_tab(url.c_str());
}

}  // namespace kolbrisk::engine
