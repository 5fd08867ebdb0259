#include "services/http/RefusalLog.h"

#include <ctime>

#include "engine/Log.h"

namespace kolbrisk::services {

namespace {

std::string IsoTime(int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// A reason or an address comes partly from the client: one printable line, bounded.
std::string Printable(const std::string& text, size_t limit) {
    std::string out;
    for (const char c : text) {
        if (out.size() >= limit) {
            out += "...";
            break;
        }
        const auto u = static_cast<unsigned char>(c);
        out += u >= 0x20 && u < 0x7F ? c : '?';
    }
    return out;
}

}  // namespace

RefusalLog::RefusalLog(ServiceClock now, Sink sink) : _now(std::move(now)), _sink(std::move(sink)) {
    if (!_sink) {
        _sink = [](const std::string& line) { engine::Log(line); };
    }
}

void RefusalLog::Refused(const std::string& address, const std::string& endpoint, int status,
                         const std::string& reason) {
    const int64_t now = _now();
    std::string line;
    // The sink is called under the lock too: lines from many request threads never interleave.
    std::lock_guard lock(_mutex);
    {
        if (now != _second) {
            _second = now;
            _written = 0;
        }
        if (_written >= LINES_PER_SECOND) {
            ++_dropped;
            return;
        }
        ++_written;
        line = IsoTime(now) + " refused " + Printable(address, 64) + " " +
               Printable(endpoint, 64) + " " + std::to_string(status) + ": " +
               Printable(reason, 120);
        if (_dropped > 0) {
            line += " (and " + std::to_string(_dropped) + " refusals not logged before it)";
            _dropped = 0;
        }
    }
    _sink(line);
}

}  // namespace kolbrisk::services
