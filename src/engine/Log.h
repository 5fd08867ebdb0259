// The diagnostic log: single lines, no levels, for development facilities and for faults the
// loop catches. Tests can capture the lines instead of printing them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kolbrisk::engine {

// Writes one diagnostic line (to standard error unless a sink is installed).
void Log(std::string_view line);

// Replaces where log lines go; an empty function restores standard error. Returns the old sink.
using LogSink = std::function<void(std::string_view)>;
LogSink SetLogSink(LogSink sink);

// Collects every log line while it lives; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return _lines; }
    bool Contains(std::string_view text) const;

private:
    std::vector<std::string> _lines;
    LogSink _previous;
};

}  // namespace kolbrisk::engine
