/*
 * Sends each line to one process-wide sink, or to standard error while that is empty. LogCapture
 * swaps in its own sink and later restores the previous one, so nested captures must end in
 * reverse order.
 */
#include "engine/Log.h"

#include <cstdio>

namespace kolbrisk::engine {

namespace {
LogSink& Sink() {
    static LogSink sink;
    return sink;
}
}  // namespace

void Log(std::string_view line) {
    if (Sink()) {
        Sink()(line);
        return;
    }
    // The length is passed because a string_view need not end in a zero.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

LogSink SetLogSink(LogSink sink) {
    LogSink old = std::move(Sink());
    Sink() = std::move(sink);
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
