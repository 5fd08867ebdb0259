// Where submitted games are replayed: a bounded queue served by a pool of threads, with a fair
// share per client address. Each address has its own line and the threads take the lines in
// turn, so a client that floods waits behind itself; when its share or the whole queue is full it
// is told so at once instead of waiting.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "services/check/SubmissionVerifier.h"

namespace kolbrisk::services {

struct CheckPoolOptions {
    size_t threads = 0;    // 0: one per core
    size_t capacity = 0;   // checks waiting or running, all clients together; 0: 32 per thread
    size_t perClient = 4;  // checks waiting or running for one client address
    // Told of every check once it ran: seconds it waited in the queue, seconds it took.
    std::function<void(double waited, double checked)> observe;
};

class CheckPool {
public:
    using Check = std::function<Verdict(std::span<const uint8_t>)>;

    explicit CheckPool(CheckPoolOptions options, Check check = SubmissionVerifier::Verify);
    ~CheckPool();
    CheckPool(const CheckPool&) = delete;
    CheckPool& operator=(const CheckPool&) = delete;

    // Checks `body` on a pool thread and waits for its verdict; none at once when `client`'s
    // share or the queue is full, or the pool is stopping.
    std::optional<Verdict> Run(const std::string& client, std::span<const uint8_t> body);

    // Checks waiting or running now.
    size_t Depth() const;
    size_t Threads() const { return _workers.size(); }
    size_t Capacity() const { return _capacity; }
    size_t PerClient() const { return _perClient; }

private:
    struct Job {
        std::span<const uint8_t> body;
        std::optional<Verdict> verdict;
        bool done = false;
        std::chrono::steady_clock::time_point queuedAt = std::chrono::steady_clock::now();
    };
    struct Line {
        std::deque<Job*> waiting;
        size_t held = 0;  // waiting or running
    };
    void Work();

    const Check _check;
    const std::function<void(double, double)> _observe;
    size_t _capacity = 0;
    size_t _perClient = 0;
    mutable std::mutex _mutex;
    std::condition_variable _ready, _finished;
    std::map<std::string, Line> _lines;  // only clients with checks waiting or running
    std::string _turn;                   // the client served last; the next one after it goes next
    size_t _held = 0;
    bool _stopping = false;
    std::vector<std::thread> _workers;
};

}  // namespace kolbrisk::services
