// The shared store: PostgreSQL through libpq, so that several service instances can keep their
// games in one database and share nothing else. Each instance holds a small pool of connections
// with every statement prepared on each. A lost connection is made again after a bounded
// back-off, and until then the store fails fast so the service can say "try again shortly".
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/store/GroupCommit.h"
#include "services/store/PgConnection.h"
#include "services/store/ServiceStore.h"

namespace kolbrisk::services {

class PgStore : public ServiceStore {
public:
    static constexpr size_t DEFAULT_CONNECTIONS = 8;

    // Connects to `url` (a libpq URI, "postgresql://..."), creates or upgrades the schema and
    // prepares every statement; none with `error` set when any of it fails.
    static std::unique_ptr<PgStore> Open(const std::string& url, std::string& error,
                                         size_t connections = DEFAULT_CONNECTIONS,
                                         GroupCommitOptions batches = Batches());
    // A batch's commit waits on a round trip as much as on the server's disk: a few at once,
    // leaving half of the pool to the reads.
    static GroupCommitOptions Batches() {
        GroupCommitOptions options;
        options.writers = 4;
        return options;
    }
    ~PgStore() override;
    PgStore(const PgStore&) = delete;
    PgStore& operator=(const PgStore&) = delete;

    // Waits for the batch that holds the game to commit.
    bool AddScore(const StoredScore& score) override;
    std::optional<StoredScore> FindByDigest(std::span<const uint8_t> digest) override;
    std::optional<StoredScore> FindByShareId(const std::string& shareId) override;
    std::optional<StoredScore> FindById(int64_t id) override;
    std::optional<int64_t> CountScores() override;
    std::optional<std::vector<RankRow>> ScoresAfter(int64_t afterId, size_t limit) override;
    SessionAdded AddSession(const std::string& key, const std::string& day, int64_t createdAt,
                            const std::string& address, int64_t since,
                            int64_t maxPerAddress) override;
    RequestAdded AddStatsRequest(const std::string& action, const std::string& sessionKey,
                                 const std::string& query, int64_t createdAt, int64_t notBefore,
                                 int64_t maxRequests) override;
    std::optional<int64_t> CountStatsRequests(const std::string& action) override;
    std::optional<int64_t> DeleteStatsBefore(int64_t before) override;
    bool Reachable() override;
    uint64_t Errors() const override;

private:
    explicit PgStore(std::string url);
    // Runs `work` on a pooled connection that is ready, made again first when it was found
    // broken (within the back-off); false when no connection could be had. `work` says whether
    // the link was lost under it, in which case it runs once more on a fresh connection.
    bool With(const std::function<bool(PgConnection&)>& work);
    // The prepared statement `name` on a pooled connection; none when it failed.
    std::unique_ptr<PgResult> Exec(const char* name, const std::vector<PgParam>& params);
    std::unique_ptr<PgConnection> Take();
    void Give(std::unique_ptr<PgConnection> connection);
    bool Reconnect(PgConnection& connection);
    void CountError();
    std::optional<StoredScore> FindScore(const char* name, const std::vector<PgParam>& params);
    bool WriteBatch(std::span<const StoredScore* const> scores, std::vector<BatchedScore>& outcomes);

    static constexpr std::chrono::milliseconds MIN_BACKOFF{50};
    static constexpr std::chrono::milliseconds MAX_BACKOFF{2000};

    const std::string _url;
    mutable std::mutex _mutex;
    std::condition_variable _returned;
    std::vector<std::unique_ptr<PgConnection>> _idle;
    // After a failed connect no other is tried before this moment; the wait doubles up to a cap.
    std::chrono::steady_clock::time_point _retryAt{};
    std::chrono::milliseconds _backoff{0};
    uint64_t _errors = 0;
    std::unique_ptr<GroupCommit> _batches;  // made last, stopped first
};

}  // namespace kolbrisk::services
