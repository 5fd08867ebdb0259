// One sink for the process, behind a lock: the services' worker threads and any number of
// headless worlds on threads of their own log through it at once.
#include "engine/Log.h"

#include <cstdio>
#include <mutex>

namespace kolbrisk::engine {

namespace {
std::mutex g_sinkLock;
LogSink g_sink;
}  // namespace

void Log(std::string_view line) {
    // Held while the sink runs, so a sink is never replaced under a line it is writing, and a
    // capture's lines never interleave.
    std::lock_guard lock(g_sinkLock);
    if (g_sink) {
        g_sink(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

LogSink SetLogSink(LogSink sink) {
    std::lock_guard lock(g_sinkLock);
    LogSink old = std::move(g_sink);
    g_sink = std::move(sink);
    return old;
}

LogCapture::LogCapture() {
    _previous = SetLogSink([this](std::string_view line) { _lines.emplace_back(line); });
}

LogCapture::~LogCapture() { SetLogSink(std::move(_previous)); }

bool LogCapture::Contains(std::string_view text) const {
    for (const std::string& line : _lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace kolbrisk::engine
