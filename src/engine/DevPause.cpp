// The debugger stop behind a development pause request: Linux names the tracing process in
// /proc/self/status, and a SIGTRAP stops there; elsewhere a request does nothing.
#include "engine/DevPause.h"

#include <csignal>
#include <fstream>
#include <string>

namespace kolbrisk::engine {

namespace {

DevPauseHandler& Handler() {
    static DevPauseHandler handler;
    return handler;
}

#ifdef SIGTRAP
bool DebuggerAttached() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("TracerPid:", 0) == 0) {
            return std::stoi(line.substr(10)) != 0;
        }
    }
    return false;
}
#endif

}  // namespace

void RequestDevPause() {
    if (Handler()) {
        Handler()();
        return;
    }
#ifdef SIGTRAP
    if (DebuggerAttached()) {
        std::raise(SIGTRAP);
    }
#endif
}

DevPauseHandler SetDevPauseHandler(DevPauseHandler handler) {
    DevPauseHandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}

}  // namespace kolbrisk::engine
