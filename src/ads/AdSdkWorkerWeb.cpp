// The advertising SDK's answers on browser timers: the web build's form of the worker thread.
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "ads/AdSdkWorker.h"

namespace kolbrisk::ads {

struct AdSdkWorker::Timers {
    bool stopping = false;
    // When each job not yet run is due, on the browser's clock in milliseconds.
    std::vector<double> due;
};

namespace {

struct TimedJob {
    std::shared_ptr<void> keep;  // the worker's Timers
    double due;
    std::function<void()> run;
};

}  // namespace

AdSdkWorker::AdSdkWorker() : _timers(std::make_shared<Timers>()) {}

AdSdkWorker::~AdSdkWorker() {
    Stop();
}

void AdSdkWorker::Post(std::function<void()> job, double delaySeconds) {
    if (_timers->stopping) {
        return;
    }
    const double delayMs = std::max(0.0, delaySeconds) * 1000;
    auto* timed = new TimedJob{_timers, emscripten_get_now() + delayMs, std::move(job)};
    _timers->due.push_back(timed->due);
    emscripten_set_timeout(
        [](void* user) {
            std::unique_ptr<TimedJob> timed(static_cast<TimedJob*>(user));
            auto& timers = *static_cast<Timers*>(timed->keep.get());
            if (timers.stopping) {
                return;
            }
            auto it = std::find(timers.due.begin(), timers.due.end(), timed->due);
            if (it != timers.due.end()) {
                timers.due.erase(it);
            }
            timed->run();
        },
        delayMs, timed);
}

void AdSdkWorker::Stop() {
    _timers->stopping = true;
    _timers->due.clear();
}

bool AdSdkWorker::WaitUntilIdle(double) {
    // Nothing can run while the caller waits on the page's only thread: idle is whether a job is
    // already due.
    const double now = emscripten_get_now();
    return std::none_of(_timers->due.begin(), _timers->due.end(),
                        [now](double due) { return due <= now; });
}

}  // namespace kolbrisk::ads
