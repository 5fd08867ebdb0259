#include "services/check/RefusedGames.h"

namespace kolbrisk::services {

namespace {

std::string KeyText(std::span<const uint8_t> key) {
    return std::string(key.begin(), key.end());
}

}  // namespace

void RefusedGames::Forget(int64_t now) {
    while (!_order.empty() &&
           (_order.size() > _capacity || _order.front().second + _lifetime <= now)) {
        const auto found = _entries.find(_order.front().first);
        // A key remembered again later has a later time and stays until that one's turn.
        if (found != _entries.end() && found->second.at == _order.front().second) {
            _entries.erase(found);
        }
        _order.pop_front();
    }
}

void RefusedGames::Remember(std::span<const uint8_t> key, const std::string& reason,
                            int64_t now) {
    if (_capacity == 0) {
        return;
    }
    std::lock_guard lock(_mutex);
    std::string text = KeyText(key);
    _entries[text] = {reason, now};
    _order.emplace_back(std::move(text), now);
    Forget(now);
}

std::optional<std::string> RefusedGames::Find(std::span<const uint8_t> key, int64_t now) {
    std::lock_guard lock(_mutex);
    Forget(now);
    const auto found = _entries.find(KeyText(key));
    if (found == _entries.end()) {
        return std::nullopt;
    }
    return found->second.reason;
}

size_t RefusedGames::Size() {
    std::lock_guard lock(_mutex);
    return _entries.size();
}

}  // namespace kolbrisk::services
