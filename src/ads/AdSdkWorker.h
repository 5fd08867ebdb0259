// The stand-in advertising SDK's own thread: the SDK's answers (initialised, loaded, failed,
// closed) run there, as a real SDK's do, possibly after a delay. Stopping drops what is still
// waiting and joins the thread, so no answer outlives the world. The browser build has no
// threads: there the answers are browser timers on the page's one thread, between frames, which
// is also how a real web advertising SDK answers.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kolbrisk::ads {

class AdSdkWorker {
public:
    AdSdkWorker();
    ~AdSdkWorker();
    AdSdkWorker(const AdSdkWorker&) = delete;
    AdSdkWorker& operator=(const AdSdkWorker&) = delete;

    // Runs `job` on the worker thread once `delaySeconds` of real time have passed; jobs due at
    // the same time run in the order they were posted. Ignored once stopped.
    void Post(std::function<void()> job, double delaySeconds = 0);
    // Drops the jobs not yet run, waits for a running one and joins the thread.
    void Stop();
    // Blocks until no job is due or running (one waiting for its delay does not count), at
    // most `timeoutSeconds`; whether that was reached. Lets a caller see every answer already
    // given arrive before it goes on.
    bool WaitUntilIdle(double timeoutSeconds);

private:
#ifdef __EMSCRIPTEN__
    // Shared with the timers still set, which outlive a stopped worker.
    struct Timers;
    std::shared_ptr<Timers> _timers;
#else
    using Clock = std::chrono::steady_clock;
    struct Job {
        Clock::time_point due;
        uint64_t order;
        std::function<void()> run;
    };
    void Run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::vector<Job> _jobs;
    uint64_t _posted = 0;
    bool _stopping = false;
    bool _running = false;
    std::thread _thread;
#endif
};

}  // namespace kolbrisk::ads
