// Many answers that each need the in-memory views to hold every row committed before they asked
// share one read of the store: a caller waits for a read that began after it came, and only
// starts one itself when none is running. Under load this is one read per read's length rather
// than one per answer.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace kolbrisk::services {

class CatchUpGate {
public:
    // The outcome of a run of `read` that began after this call did.
    bool Run(const std::function<bool()>& read);

private:
    std::mutex _mutex;
    std::condition_variable _done;
    bool _reading = false;
    uint64_t _started = 0, _finished = 0;
    bool _lastOk = false;
};

}  // namespace kolbrisk::services
