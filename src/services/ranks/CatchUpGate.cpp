#include "services/ranks/CatchUpGate.h"

namespace kolbrisk::services {

bool CatchUpGate::Run(const std::function<bool()>& read) {
    std::unique_lock lock(_mutex);
    // A read running now may have begun before our row was committed; the next one cannot.
    const uint64_t wanted = _started + 1;
    while (_finished < wanted) {
        if (_reading) {
            _done.wait(lock);
            continue;
        }
        _reading = true;
        ++_started;
        lock.unlock();
        const bool ok = read();
        lock.lock();
        _reading = false;
        ++_finished;
        _lastOk = ok;
        _done.notify_all();
    }
    // Reads finish in the order they start, one at a time: the last one is the newest.
    return _lastOk;
}

}  // namespace kolbrisk::services
