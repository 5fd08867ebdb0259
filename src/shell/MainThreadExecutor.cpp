/*
 * A queue of callbacks behind a mutex, filled by RunLater and emptied by Update.
 */
#include "shell/MainThreadExecutor.h"

#include <utility>

#include "engine/Service.h"

namespace kolbrisk::shell {

MainThreadExecutor& MainThreadExecutor::Get() {
    return engine::GetService<MainThreadExecutor>("MainThreadExecutor");
}

void MainThreadExecutor::RunLater(std::function<void()> action) {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    _queue.push_back(std::move(action));
}

void MainThreadExecutor::Update() {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    while (!_queue.empty()) {
        // Taken off the queue before it runs, so an action that throws is not run again and one
        // that queues more finds the queue in order.
        std::function<void()> action = std::move(_queue.front());
        _queue.pop_front();
        if (action) {
            action();
        }
    }
}

}  // namespace kolbrisk::shell
