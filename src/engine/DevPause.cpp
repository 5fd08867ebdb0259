// The debugger stop behind a development pause request: Linux names the tracing process in
// /proc/self/status, and a SIGTRAP stops there; elsewhere a request does nothing.
#include "engine/DevPause.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace kolbrisk::engine {

namespace {

// One handler for the process, behind a lock, since the solver's checks may ask for a pause
// from headless worlds on several threads at once.
std::mutex g_handlerLock;
DevPauseHandler g_handler;

#ifdef SIGTRAP
// Read with C's stdio: a file stream would bring the C++ library's locales into the browser build.
bool DebuggerAttached() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) {
        return false;
    }
    char line[256];
    bool traced = false;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "TracerPid:", 10) == 0) {
            traced = std::atoi(line + 10) != 0;
            break;
        }
    }
    std::fclose(status);
    return traced;
}
#endif

}  // namespace

void RequestDevPause() {
    {
        std::lock_guard lock(g_handlerLock);
        if (g_handler) {
            g_handler();
            return;
        }
    }
#ifdef SIGTRAP
    if (DebuggerAttached()) {
        std::raise(SIGTRAP);
    }
#endif
}

DevPauseHandler SetDevPauseHandler(DevPauseHandler handler) {
    std::lock_guard lock(g_handlerLock);
    DevPauseHandler old = std::move(g_handler);
    g_handler = std::move(handler);
    return old;
}

}  // namespace kolbrisk::engine
