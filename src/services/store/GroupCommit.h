// Accepted games written in batches: games that arrive within a short window (or as soon as a
// batch is full) go into one transaction, so that one synced commit covers many of them. Each
// caller waits for the commit that holds its game and learns whether its row is in; a batch
// whose transaction failed stores none of its games. A store has one writer thread or a few.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "services/store/ServiceStore.h"

namespace kolbrisk::services {

struct GroupCommitOptions {
    // How long the first game of a batch waits for others before the batch is written. None by
    // default: the games that come while one batch is being synced make the next one, so a
    // batch grows with the load and a lone game waits for no one.
    std::chrono::microseconds window{0};
    size_t maxBatch = 128;
    // Batches written at once: more than one where a commit waits on round trips to a server
    // rather than on the disk alone.
    size_t writers = 1;
};

// What became of one game of a batch.
enum class BatchedScore {
    Stored,
    Taken,   // its digest or share id was stored already (maybe earlier in the same batch)
    Failed,  // the batch's transaction did not commit
};

class GroupCommit {
public:
    // Writes `scores` in one transaction and sets each one's outcome in `outcomes` (as long as
    // `scores`); false when the transaction failed, whatever it set.
    using Write = std::function<bool(std::span<const StoredScore* const> scores,
                                     std::vector<BatchedScore>& outcomes)>;

    GroupCommit(Write write, GroupCommitOptions options);
    ~GroupCommit();
    GroupCommit(const GroupCommit&) = delete;
    GroupCommit& operator=(const GroupCommit&) = delete;

    // Blocks until the batch holding `score` has committed or failed.
    BatchedScore Add(const StoredScore& score);

private:
    struct Waiting {
        const StoredScore* score;
        std::chrono::steady_clock::time_point arrived;
        BatchedScore outcome = BatchedScore::Failed;
        bool done = false;
    };

    void Run();

    const Write _write;
    const GroupCommitOptions _options;
    std::mutex _mutex;
    std::condition_variable _arrived, _finished;
    std::deque<Waiting*> _queue;
    bool _stopping = false;
    std::vector<std::thread> _writers;  // last: they start once everything above is made
};

}  // namespace kolbrisk::services
