// Finished games whose submission the score service has not answered yet, kept in the data
// folder so that a game played offline, or closed before its answer came, still reaches the
// service later: sent oldest first, each removed once the service has answered it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kolbrisk::engine {
class Storage;
}

namespace kolbrisk::scores {

class PendingScores {
public:
    static constexpr const char* FILE_NAME = "pendingscores.json";
    // A bound on the file: beyond it the oldest game gives way, so a player who never comes
    // back online keeps a file of at most a few megabytes.
    static constexpr size_t MAX_KEPT = 200;

    // Reads what an earlier run left; an unreadable file counts as none.
    explicit PendingScores(engine::Storage& storage);

    size_t Size() const { return _bodies.size(); }
    const std::vector<uint8_t>& Oldest() const { return _bodies.front(); }
    const std::vector<uint8_t>& Newest() const { return _bodies.back(); }

    // Each change is written to the file at once.
    void Add(std::vector<uint8_t> body);
    void ReplaceNewest(std::vector<uint8_t> body);
    void RemoveOldest();
    void RemoveNewest();
    // Removes the oldest body equal to `body`; whether there was one.
    bool Remove(const std::vector<uint8_t>& body);

private:
    void Save();

    engine::Storage& _storage;
    std::vector<std::vector<uint8_t>> _bodies;
};

}  // namespace kolbrisk::scores
