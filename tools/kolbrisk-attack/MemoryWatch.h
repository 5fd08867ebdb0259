// The peak resident memory of the services and of the front while one attack runs, sampled ten
// times a second on a thread of its own.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace kolbrisk::attack {

class MemoryWatch {
public:
    // `front` 0: no front to watch.
    MemoryWatch(std::vector<pid_t> services, pid_t front);
    ~MemoryWatch();
    MemoryWatch(const MemoryWatch&) = delete;
    MemoryWatch& operator=(const MemoryWatch&) = delete;

    int64_t ServicesPeakKiB() const { return _servicesPeak; }
    int64_t FrontPeakKiB() const { return _frontPeak; }

private:
    void Run();

    std::vector<pid_t> _services;
    pid_t _front;
    std::atomic<int64_t> _servicesPeak{0}, _frontPeak{0};
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

}  // namespace kolbrisk::attack
