/*
 * Forwards a duration to the page's script, which first tests that navigator.vibrate exists, since
 * calling a missing function would throw.
 */
#include "engine/web/BrowserVibration.h"

#include <emscripten/emscripten.h>

namespace {

// clang-format off
EM_JS(void, kolbrisk_vibrate, (int milliseconds), {
    if (navigator.vibrate) {
        navigator.vibrate(milliseconds);
    }
});
// clang-format on

}  // namespace

namespace kolbrisk::engine {

void BrowserVibration::Vibrate(int milliseconds) {
    kolbrisk_vibrate(milliseconds);
}

}  // namespace kolbrisk::engine
