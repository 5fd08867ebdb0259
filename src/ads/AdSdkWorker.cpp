/*
 * Runs posted jobs one at a time, earliest due time first. Post, Stop and WaitUntilIdle share the
 * queue and flags with Run under one mutex. _wake tells the thread that the queue or the stop flag
 * has changed, and _idle tells waiters to check their condition again.
 */
#include "ads/AdSdkWorker.h"

#include <algorithm>

namespace kolbrisk::ads {

// _thread is the last member declared, so the mutex, conditions and queue are already built when
// Run first touches them.
AdSdkWorker::AdSdkWorker() : _thread([this] { Run(); }) {}

AdSdkWorker::~AdSdkWorker() {
    Stop();
}

void AdSdkWorker::Post(std::function<void()> job, double delaySeconds) {
    const auto delay = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(std::max(0.0, delaySeconds)));
    {
        std::lock_guard lock(_mutex);
        if (_stopping) {
            return;
        }
        _jobs.push_back({Clock::now() + delay, _posted++, std::move(job)});
    }
    _wake.notify_one();
}

void AdSdkWorker::Stop() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        _jobs.clear();
    }
    _wake.notify_one();
    // A second Stop, such as the destructor's after an explicit one, finds the thread already
    // joined and skips this.
    if (_thread.joinable()) {
        _thread.join();
    }
}

bool AdSdkWorker::WaitUntilIdle(double timeoutSeconds) {
    const auto timeout =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
    std::unique_lock lock(_mutex);
    return _idle.wait_for(lock, timeout, [this] {
        const auto now = Clock::now();
        // _running covers a job that has left the queue but not yet finished.
        return _stopping ||
               (!_running && std::none_of(_jobs.begin(), _jobs.end(),
                                          [now](const Job& j) { return j.due <= now; }));
    });
}

void AdSdkWorker::Run() {
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        if (_jobs.empty()) {
            _idle.notify_all();
            _wake.wait(lock);
            continue;
        }
        const auto next =
            std::min_element(_jobs.begin(), _jobs.end(), [](const Job& a, const Job& b) {
                return a.due != b.due ? a.due < b.due : a.order < b.order;
            });
        if (next->due > Clock::now()) {
            _idle.notify_all();
            // A new post ends this wait early and the minimum is searched again: while a job due
            // in 4 s waits, one posted without delay runs first.
            _wake.wait_until(lock, next->due);
            continue;
        }
        std::function<void()> job = std::move(next->run);
        _jobs.erase(next);
        // The job may post more; it runs without the lock.
        _running = true;
        lock.unlock();
        job();
        lock.lock();
        _running = false;
    }
    _idle.notify_all();
}

}  // namespace kolbrisk::ads
