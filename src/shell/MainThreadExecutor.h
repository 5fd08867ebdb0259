// Hands work from other threads (the advertising SDK's callbacks) to the main loop: actions are
// queued from any thread and run on the main thread, oldest first, once per frame.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include "engine/Component.h"

namespace kolbrisk::shell {

// Lives on the root object "MainThreadExecutor". Look it up on the main thread and hand the
// reference to the other thread; only RunLater may be called from there.
class MainThreadExecutor : public engine::Component {
public:
    static MainThreadExecutor& Get();

    // Queues `action` to run on the main thread; callable from any thread.
    void RunLater(std::function<void()> action);

    // Runs every queued action, oldest first. The lock is held while each runs, so an action
    // that queues another (same thread, re-entrant lock) has it run in this same frame; one that
    // throws ends the drain, and the rest wait for the next frame.
    void Update() override;

private:
    std::recursive_mutex _lock;
    std::deque<std::function<void()>> _queue;
};

}  // namespace kolbrisk::shell
