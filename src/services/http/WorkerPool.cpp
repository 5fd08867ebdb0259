#include "services/http/WorkerPool.h"

namespace kolbrisk::services {

namespace {
thread_local WorkerPool::Clock::duration queuedFor{};
}

WorkerPool::WorkerPool(size_t workers) {
    for (size_t i = 0; i < workers; ++i) {
        _threads.emplace_back([this] { Work(); });
    }
}

WorkerPool::~WorkerPool() {
    shutdown();
}

void WorkerPool::enqueue(std::function<void()> fn) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _jobs.push_back({Clock::now(), std::move(fn)});
    }
    _wake.notify_one();
}

void WorkerPool::shutdown() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& thread : _threads) {
        if (thread.joinable()) {
            thread.join();
        }
    }
}

WorkerPool::Clock::duration WorkerPool::QueuedFor() {
    return queuedFor;
}

void WorkerPool::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            // Queued connections are still served at shutdown, so none is left open.
            if (_jobs.empty()) {
                return;
            }
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        queuedFor = Clock::now() - job.queuedAt;
        job.run();
        queuedFor = {};
    }
}

}  // namespace kolbrisk::services
