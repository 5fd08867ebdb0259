// The embedded store: one SQLite file in the service's data folder, in WAL mode so readers never
// wait for the writer, every commit synced before the service answers. Statements are prepared
// once and only ever bound, never assembled from what a client sent.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "services/ServiceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kolbrisk::services {

class SqliteStore : public ServiceStore {
public:
    // Opens (creating when missing) the database file and its schema; none with `error` set
    // when the file cannot be opened or is not a database of ours.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file, std::string& error);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool AddScore(const StoredScore& score) override;
    std::optional<StoredScore> FindByIdentity(std::span<const uint8_t> identity) override;
    std::optional<StoredScore> FindByShareId(const std::string& shareId) override;
    std::optional<int64_t> CountScores() override;
    std::optional<PeriodCounts> Compare(int64_t since, int64_t until, int32_t score) override;
    std::optional<std::vector<int64_t>> CountScoresByRange(
        int64_t since, int64_t until, std::span<const int32_t> lowerBounds) override;
    std::optional<std::vector<std::pair<int32_t, int64_t>>> CountScoresByNumber(
        int64_t since, int64_t until) override;
    bool AddSession(const std::string& key, const std::string& day, int64_t createdAt) override;
    std::optional<bool> HasSession(const std::string& key) override;
    bool AddStatsRequest(const std::string& action, const std::string& sessionKey,
                         const std::string& query, int64_t createdAt) override;
    std::optional<int64_t> CountStatsRequests(const std::string& action) override;

private:
    class Statement;
    explicit SqliteStore(sqlite3* db);
    bool Prepare(std::string& error);
    std::optional<StoredScore> FindScore(Statement& statement);

    std::mutex _mutex;  // one connection, used by one thread at a time
    sqlite3* _db = nullptr;
    std::unique_ptr<Statement> _addScore, _findByIdentity, _findByShareId, _countScores, _compare,
        _countByNumber, _addSession, _hasSession, _addStatsRequest, _countStatsRequests;
};

}  // namespace kolbrisk::services
