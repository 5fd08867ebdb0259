#include "services/check/CheckPool.h"

#include <algorithm>
#include <exception>

namespace kolbrisk::services {

CheckPool::CheckPool(CheckPoolOptions options, Check check)
    : _check(std::move(check)), _observe(std::move(options.observe)) {
    size_t threads = options.threads;
    if (threads == 0) {
        threads = std::max(1u, std::thread::hardware_concurrency());
    }
    _capacity = options.capacity ? options.capacity : 32 * threads;
    _perClient = std::max<size_t>(1, std::min(options.perClient, _capacity));
    for (size_t i = 0; i < threads; ++i) {
        _workers.emplace_back([this] { Work(); });
    }
}

CheckPool::~CheckPool() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _ready.notify_all();
    for (std::thread& worker : _workers) {
        worker.join();
    }
}

size_t CheckPool::Depth() const {
    std::lock_guard lock(_mutex);
    return _held;
}

std::optional<Verdict> CheckPool::Run(const std::string& client, std::span<const uint8_t> body) {
    Job job{body, std::nullopt, false};
    std::unique_lock lock(_mutex);
    if (_stopping || _held >= _capacity) {
        return std::nullopt;
    }
    Line& line = _lines[client];
    if (line.held >= _perClient) {
        return std::nullopt;
    }
    ++line.held;
    ++_held;
    line.waiting.push_back(&job);
    _ready.notify_one();
    _finished.wait(lock, [&] { return job.done; });
    return std::move(job.verdict);
}

void CheckPool::Work() {
    std::unique_lock lock(_mutex);
    for (;;) {
        // The next client after the one served last that has a check waiting, round the ring.
        auto next = _lines.end();
        for (int pass = 0; pass < 2 && next == _lines.end(); ++pass) {
            for (auto it = pass == 0 ? _lines.upper_bound(_turn) : _lines.begin();
                 it != _lines.end(); ++it) {
                if (!it->second.waiting.empty()) {
                    next = it;
                    break;
                }
            }
        }
        if (next == _lines.end()) {
            if (_stopping) {
                return;
            }
            _ready.wait(lock);
            continue;
        }
        _turn = next->first;
        Job* job = next->second.waiting.front();
        next->second.waiting.pop_front();
        if (!_stopping) {
            lock.unlock();
            // A check that throws (out of memory) leaves no verdict: the client hears "busy" and
            // the pool keeps its thread.
            const auto started = std::chrono::steady_clock::now();
            std::optional<Verdict> verdict;
            try {
                verdict = _check(job->body);
            } catch (const std::exception&) {
            }
            if (_observe) {
                using Seconds = std::chrono::duration<double>;
                _observe(Seconds(started - job->queuedAt).count(),
                         Seconds(std::chrono::steady_clock::now() - started).count());
            }
            lock.lock();
            job->verdict = std::move(verdict);
        }
        // `next` is still valid: a line is erased only when it holds no job, and it holds this.
        --next->second.held;
        --_held;
        if (next->second.held == 0) {
            _lines.erase(next);
        }
        job->done = true;
        _finished.notify_all();
    }
}

}  // namespace kolbrisk::services
