// Submissions refused after a replay, remembered for a while so that sending one again costs a
// lookup, not another replay. Bounded: the oldest entries go first once it is full, and every
// entry goes once its time is up.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

namespace kolbrisk::services {

class RefusedGames {
public:
    RefusedGames(size_t capacity, int64_t lifetimeSeconds)
        : _capacity(capacity), _lifetime(lifetimeSeconds) {}

    void Remember(std::span<const uint8_t> key, const std::string& reason, int64_t now);
    // The reason it was refused, while remembered.
    std::optional<std::string> Find(std::span<const uint8_t> key, int64_t now);
    size_t Size();

private:
    struct Entry {
        std::string reason;
        int64_t at = 0;
    };
    void Forget(int64_t now);

    const size_t _capacity;
    const int64_t _lifetime;
    std::mutex _mutex;
    std::unordered_map<std::string, Entry> _entries;
    std::deque<std::pair<std::string, int64_t>> _order;  // oldest first
};

}  // namespace kolbrisk::services
