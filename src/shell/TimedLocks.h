// The app-wide debouncer: a named lock can be taken once and then stays taken for some seconds
// of game time, so repeated taps and key presses within that time are ignored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace kolbrisk::shell {

// Lives on the root object "TimedLocks". Callers that share a lock name block each other.
class TimedLocks : public engine::Component {
public:
    static TimedLocks& Get();

    // False while a lock of this name is held; otherwise takes it for `time` seconds.
    bool CanLock(std::string_view name, float time);
    bool IsLocked(std::string_view name) const;

    void Update() override;

private:
    struct Lock {
        std::string Name;
        float Time;  // seconds left
    };
    std::vector<Lock> _locks;
};

}  // namespace kolbrisk::shell
