// The HTTP server's connection workers: a fixed number of threads and a queue that records when
// each connection joined it, so that a connection left waiting too long behind slow ones is
// turned away at once instead of being served after its client has given up.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kolbrisk::services {

class WorkerPool final : public httplib::TaskQueue {
public:
    using Clock = std::chrono::steady_clock;

    explicit WorkerPool(size_t workers);
    ~WorkerPool() override;

    void enqueue(std::function<void()> fn) override;
    void shutdown() override;

    // How long the task running on this thread waited in the queue; zero off the pool.
    static Clock::duration QueuedFor();

private:
    struct Job {
        Clock::time_point queuedAt;
        std::function<void()> run;
    };
    void Work();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

}  // namespace kolbrisk::services
