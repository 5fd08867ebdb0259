// The shared store: PostgreSQL through libpq, so that several service instances can keep their
// games in one database. Each instance holds a small pool of connections; every statement is
// prepared on each connection and only ever bound. A lost connection is made again after a
// bounded back-off, and until then the store fails fast so the service can say "try later".
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/ServiceStore.h"

namespace kolbrisk::services {

class PgStore : public ServiceStore {
public:
    static constexpr size_t DEFAULT_CONNECTIONS = 8;

    // Connects to `url` (a libpq connection URI, "postgresql://..."), creates or upgrades the
    // schema and prepares every statement; none with `error` set when any of it fails.
    static std::unique_ptr<PgStore> Open(const std::string& url, std::string& error,
                                         size_t connections = DEFAULT_CONNECTIONS);
    ~PgStore() override;
    PgStore(const PgStore&) = delete;
    PgStore& operator=(const PgStore&) = delete;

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

    bool Reachable() override;
    uint64_t Errors() const override;

private:
    class Connection;
    class Result;
    // One bound parameter: text, or binary bytes (a bytea).
    struct Param {
        std::string bytes;
        bool binary = false;
    };

    explicit PgStore(std::string url);
    // Runs the prepared statement `name` on a pooled connection; a connection found broken is
    // made again once, within the back-off, and the statement run again when it had certainly
    // not reached the server.
    std::unique_ptr<Result> Exec(const char* name, const std::vector<Param>& params);
    std::unique_ptr<Connection> Take();
    void Give(std::unique_ptr<Connection> connection);
    bool Reconnect(Connection& connection);
    std::optional<StoredScore> FindScore(const char* name, const std::vector<Param>& params);
    std::optional<int64_t> SingleCount(const char* name, const std::vector<Param>& params);
    static bool Migrate(Connection& connection, std::string& error);
    static Param Int(int64_t value);
    static Param Text(const std::string& text);
    static Param Bytes(std::span<const uint8_t> bytes);

    static constexpr std::chrono::milliseconds MIN_BACKOFF{50};
    static constexpr std::chrono::milliseconds MAX_BACKOFF{2000};

    const std::string _url;
    mutable std::mutex _mutex;
    std::condition_variable _returned;
    std::vector<std::unique_ptr<Connection>> _idle;
    // After a failed connect no other is tried before this moment; the wait doubles up to a cap.
    std::chrono::steady_clock::time_point _retryAt{};
    std::chrono::milliseconds _backoff{0};
    uint64_t _errors = 0;
};

}  // namespace kolbrisk::services
