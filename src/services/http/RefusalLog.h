// One log line per refused request (time, client address, endpoint, reason), at most a few per
// second: a flood of refusals is summed up in the next line written instead of filling the disk.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "services/operations/ServiceClock.h"

namespace kolbrisk::services {

class RefusalLog {
public:
    // Lines written per second at most; about 100 bytes each, so at most about 40 MB a day.
    static constexpr int64_t LINES_PER_SECOND = 5;

    using Sink = std::function<void(const std::string& line)>;
    // `sink` empty: the services' diagnostic log.
    explicit RefusalLog(ServiceClock now = SystemNow, Sink sink = {});

    void Refused(const std::string& address, const std::string& endpoint, int status,
                 const std::string& reason);

private:
    ServiceClock _now;
    Sink _sink;
    std::mutex _mutex;
    int64_t _second = INT64_MIN;
    int64_t _written = 0;
    int64_t _dropped = 0;
};

}  // namespace kolbrisk::services
