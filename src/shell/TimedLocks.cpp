/*
 * Holds named locks in a list and counts them down by the frame time in Update, which drops the
 * expired ones.
 */
#include "shell/TimedLocks.h"

#include <algorithm>

#include "engine/Service.h"

namespace kolbrisk::shell {

TimedLocks& TimedLocks::Get() {
    return engine::GetService<TimedLocks>("TimedLocks");
}

// Testing and taking are one call; a refused call leaves the time of the held lock as it is.
bool TimedLocks::CanLock(std::string_view name, float time) {
    if (IsLocked(name)) {
        return false;
    }
    _locks.push_back({std::string(name), time});
    return true;
}

bool TimedLocks::IsLocked(std::string_view name) const {
    return std::any_of(_locks.begin(), _locks.end(),
                       [name](const Lock& lock) { return lock.Name == name; });
}

void TimedLocks::Update() {
    if (_locks.empty()) {
        return;
    }
    const auto step = static_cast<float>(world().time().deltaTime);
    for (Lock& lock : _locks) {
        lock.Time -= step;
    }
    // With frames of 0.2 seconds, a lock of 0.5 is released by the third Update, at about -0.1.
    std::erase_if(_locks, [](const Lock& lock) { return lock.Time <= 0; });
}

}  // namespace kolbrisk::shell
