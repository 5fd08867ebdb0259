#include "engine/web/BrowserBack.h"

#include <emscripten/emscripten.h>

namespace {

// clang-format off
// index.html keeps the history entry; a page without its hook has nothing to trap.
EM_JS(void, kolbrisk_trap_back, (int trapped), {
    if (Module.kolbriskTrapBack) {
        Module.kolbriskTrapBack(trapped !== 0);
    }
});
// clang-format on

}  // namespace

namespace kolbrisk::engine {

void BrowserBack::SetTrapped(bool trapped) {
    kolbrisk_trap_back(trapped ? 1 : 0);
}

}  // namespace kolbrisk::engine
