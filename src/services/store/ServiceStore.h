// Where the game's online services keep what they accept: verified scores with their share ids,
// and the statistics sessions and requests. One small interface, so that a store on a database
// server can take the place of the embedded one when one machine is not enough.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kolbrisk::services {

// One accepted game.
struct StoredScore {
    int64_t id = 0;  // given by the store; never reused
    std::string shareId;
    int64_t createdAt = 0;  // seconds since 1970-01-01 UTC
    int32_t score = 0;
    int32_t maxNumber = 0;  // the replay's highest number, all of it, not only its low 8 bits
    int32_t seed = 0;
    int32_t gameNumber = 0;
    int32_t moves = 0;
    // The game's identity whatever its key: ScoreDigest of its seed and moves, unique in the store.
    std::vector<uint8_t> digest;
    // The combo-point row's recount at game over, from which the tag of any key follows; none for
    // games stored before it was kept.
    std::optional<int32_t> checkScore;
    std::optional<int32_t> checkMaxNumber;
    std::vector<uint8_t> body;  // the submission as it arrived
};

// What the rank index reads of a stored score.
struct RankRow {
    int64_t id = 0;
    int64_t createdAt = 0;
    int32_t score = 0;
    int32_t maxNumber = 0;
    int32_t seed = 0;  // what places a daily game in its day's table
};

enum class SessionAdded { Stored, KeyTaken, TooMany, Failed };
enum class RequestAdded { Stored, UnknownSession, Expired, TooMany, Failed };

// Every method is safe to call from several threads, and from several processes sharing one
// database. Failures of the storage never throw: they are `false`, none or `Failed`, and the
// service answers with an error.
class ServiceStore {
public:
    virtual ~ServiceStore() = default;

    // Stores the score durably before returning; false when it could not be stored (a share id
    // or digest already taken included: FindByDigest tells the two apart).
    virtual bool AddScore(const StoredScore& score) = 0;
    virtual std::optional<StoredScore> FindByDigest(std::span<const uint8_t> digest) = 0;
    // A share id of a copy merged away by the schema's upgrade finds the copy that was kept.
    virtual std::optional<StoredScore> FindByShareId(const std::string& shareId) = 0;
    virtual std::optional<int64_t> CountScores() = 0;
    // Up to `limit` scores with ids above `afterId`, in increasing id order. A row is returned
    // only once no row with a lower id can still appear, so a reader that keeps the highest id it
    // has seen and asks again misses nothing (one writer at a time makes this so; a store whose
    // writers commit out of id order must hold back what is above its oldest open write).
    virtual std::optional<std::vector<RankRow>> ScoresAfter(int64_t afterId, size_t limit) = 0;

    // Statistics. A session handed out by "init", refused (`TooMany`) when `address` already
    // holds `maxPerAddress` sessions created from `since` on; the check and the insert are one
    // transaction.
    virtual SessionAdded AddSession(const std::string& key, const std::string& day,
                                    int64_t createdAt, const std::string& address,
                                    int64_t since, int64_t maxPerAddress) = 0;
    // A request made under a session created from `notBefore` on that has made fewer than
    // `maxRequests` requests; the check, the insert and the session's count are one transaction.
    virtual RequestAdded AddStatsRequest(const std::string& action, const std::string& sessionKey,
                                         const std::string& query, int64_t createdAt,
                                         int64_t notBefore, int64_t maxRequests) = 0;
    virtual std::optional<int64_t> CountStatsRequests(const std::string& action) = 0;
    // Deletes the requests, and the sessions, created before `before`; the number of requests
    // deleted.
    virtual std::optional<int64_t> DeleteStatsBefore(int64_t before) = 0;

    // For the health check: whether the store answers a trivial query now.
    virtual bool Reachable() { return CountScores().has_value(); }
    // Statements that failed since the store was opened (refusals by a constraint excluded).
    virtual uint64_t Errors() const { return 0; }
};

}  // namespace kolbrisk::services
