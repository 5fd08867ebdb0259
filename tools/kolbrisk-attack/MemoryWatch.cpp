#include "MemoryWatch.h"

#include <algorithm>
#include <chrono>

#include "ProcessMemory.h"

namespace kolbrisk::attack {

MemoryWatch::MemoryWatch(std::vector<pid_t> services, pid_t front)
    : _services(std::move(services)), _front(front), _thread([this] { Run(); }) {}

MemoryWatch::~MemoryWatch() {
    _stop = true;
    _thread.join();
}

void MemoryWatch::Run() {
    while (!_stop) {
        _servicesPeak = std::max<int64_t>(_servicesPeak, ResidentKiB(_services));
        if (_front > 0) {
            _frontPeak = std::max<int64_t>(_frontPeak, ResidentKiBWithChildren(_front));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace kolbrisk::attack
