// Where the game's online services keep what they accept: verified scores with their share ids,
// and the statistics sessions and requests. One small interface, so that a store on a database
// server can take the place of the embedded one when one machine is not enough.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kolbrisk::services {

// One accepted game.
struct StoredScore {
    std::string shareId;
    int64_t createdAt = 0;  // seconds since 1970-01-01 UTC
    int32_t score = 0;
    int32_t maxNumber = 0;  // the replay's highest number, all of it, not only its low 8 bits
    int32_t seed = 0;
    int32_t gameNumber = 0;
    int32_t moves = 0;
    // Key, seed and moves: what a client's retry of the same game repeats.
    std::vector<uint8_t> identity;
    std::vector<uint8_t> body;  // the submission as it arrived
};

// How one score stands among the scores of a period (the score's own row included in `total`).
struct PeriodCounts {
    int64_t total = 0;
    int64_t below = 0;  // scores lower than this one
    int64_t above = 0;  // scores higher than this one
};

// Every method is safe to call from several threads. Failures of the storage never throw: they
// are `false` or none, and the service answers with an error.
class ServiceStore {
public:
    virtual ~ServiceStore() = default;

    // Stores the score durably before returning; false when it could not be stored (a share id
    // or identity already taken included).
    virtual bool AddScore(const StoredScore& score) = 0;
    virtual std::optional<StoredScore> FindByIdentity(std::span<const uint8_t> identity) = 0;
    virtual std::optional<StoredScore> FindByShareId(const std::string& shareId) = 0;
    virtual std::optional<int64_t> CountScores() = 0;

    // Scores created from `since` to `until` (seconds, both included) compared with `score`.
    virtual std::optional<PeriodCounts> Compare(int64_t since, int64_t until, int32_t score) = 0;
    // Scores of the period per range: element i counts scores from `lowerBounds[i]` up to the
    // next bound (the last one open above); scores below the first bound are not counted.
    virtual std::optional<std::vector<int64_t>> CountScoresByRange(
        int64_t since, int64_t until, std::span<const int32_t> lowerBounds) = 0;
    // Scores of the period per highest number, in increasing order of the number.
    virtual std::optional<std::vector<std::pair<int32_t, int64_t>>> CountScoresByNumber(
        int64_t since, int64_t until) = 0;

    // Statistics: a session handed out by "init", and every request made under one.
    virtual bool AddSession(const std::string& key, const std::string& day, int64_t createdAt) = 0;
    virtual std::optional<bool> HasSession(const std::string& key) = 0;
    virtual bool AddStatsRequest(const std::string& action, const std::string& sessionKey,
                                 const std::string& query, int64_t createdAt) = 0;
    virtual std::optional<int64_t> CountStatsRequests(const std::string& action) = 0;

    // For the health check: whether the store answers a trivial query now.
    virtual bool Reachable() { return CountScores().has_value(); }
    // Statements that failed since the store was opened (refusals by a constraint excluded).
    virtual uint64_t Errors() const { return 0; }
};

}  // namespace kolbrisk::services
