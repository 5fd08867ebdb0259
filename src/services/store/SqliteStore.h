// The embedded store: one SQLite file in the service's data folder, in WAL mode so readers never
// wait for the writer, every commit synced before the service answers. Statements are prepared
// once and only ever bound, never assembled from what a client sent.
#pragma once

#include <filesystem>
#include <memory>
#include <atomic>
#include <mutex>
#include <string>

#include "services/store/GroupCommit.h"
#include "services/store/ServiceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kolbrisk::services {

class SqliteStatement;

class SqliteStore : public ServiceStore {
public:
    // Opens (creating when missing) the database file and brings its schema to this program's
    // version; none with `error` set when the file cannot be opened or written (SQLite would
    // silently open a file it may not write for reading only), is not a database of ours, or is
    // of a newer schema than this program knows.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file, std::string& error,
                                             GroupCommitOptions batches = {});
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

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
    // Whether a write commits now: a store that can only be read is not healthy.
    bool Reachable() override;
    uint64_t Errors() const override { return _errors; }

private:
    explicit SqliteStore(sqlite3* db);
    bool Prepare(std::string& error);
    std::optional<StoredScore> FindScore(SqliteStatement& statement);
    // A write transaction of its own; Finish commits when `ok`, else rolls back.
    bool Begin();
    bool Finish(bool ok);
    bool WriteBatch(std::span<const StoredScore* const> scores, std::vector<BatchedScore>& outcomes);
    bool Insert(const StoredScore& score, BatchedScore& outcome);

    std::mutex _mutex;  // one connection, used by one thread at a time
    sqlite3* _db = nullptr;
    std::unique_ptr<SqliteStatement> _addScore, _findByDigest, _findByShareId, _findById,
        _countScores, _scoresAfter, _countSessionsFrom, _addSession, _findSession, _addStatsRequest,
        _countSessionRequest, _countStatsRequests, _deleteRequests, _deleteSessions, _begin,
        _commit, _rollback, _probe;
    std::atomic<uint64_t> _errors{0};
    std::unique_ptr<GroupCommit> _batches;  // made last, stopped first
};

}  // namespace kolbrisk::services
