#include "services/store/GroupCommit.h"

#include <algorithm>

namespace kolbrisk::services {

GroupCommit::GroupCommit(Write write, GroupCommitOptions options)
    : _write(std::move(write)),
      _options{options.window, std::max<size_t>(options.maxBatch, 1),
               std::max<size_t>(options.writers, 1)} {
    for (size_t i = 0; i < _options.writers; ++i) {
        _writers.emplace_back([this] { Run(); });
    }
}

GroupCommit::~GroupCommit() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _arrived.notify_all();
    for (std::thread& writer : _writers) {
        writer.join();
    }
}

BatchedScore GroupCommit::Add(const StoredScore& score) {
    Waiting waiting{&score, std::chrono::steady_clock::now()};
    std::unique_lock lock(_mutex);
    _queue.push_back(&waiting);
    if (_queue.size() == 1 || _queue.size() >= _options.maxBatch) {
        _arrived.notify_one();
    }
    _finished.wait(lock, [&] { return waiting.done; });
    return waiting.outcome;
}

void GroupCommit::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _arrived.wait(lock, [this] { return _stopping || !_queue.empty(); });
        if (_queue.empty()) {
            return;  // stopping, and no caller left waiting
        }
        // Games that came while the last batch was being written have waited already; the
        // window counts from the oldest one.
        const auto deadline = _queue.front()->arrived + _options.window;
        _arrived.wait_until(lock, deadline, [this] {
            return _stopping || _queue.size() >= _options.maxBatch;
        });
        const size_t n = std::min(_queue.size(), _options.maxBatch);
        std::vector<Waiting*> batch(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(n));
        _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(n));
        lock.unlock();

        std::vector<const StoredScore*> scores;
        scores.reserve(n);
        for (const Waiting* w : batch) {
            scores.push_back(w->score);
        }
        std::vector<BatchedScore> outcomes(n, BatchedScore::Failed);
        const bool committed = _write(scores, outcomes);

        lock.lock();
        for (size_t i = 0; i < n; ++i) {
            // A failed transaction stored nothing, whatever it had found out before failing.
            batch[i]->outcome = committed ? outcomes[i] : BatchedScore::Failed;
            batch[i]->done = true;
        }
        _finished.notify_all();
    }
}

}  // namespace kolbrisk::services
