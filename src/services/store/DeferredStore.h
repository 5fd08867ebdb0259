// A store opened on first need rather than at start: an instance whose database is down when it
// starts serves anyway, failing every store call (so answering 503, and its health check 503)
// until the database answers, as an open store does when its database goes away at run time.
// Opening is tried again at most once per back-off, which doubles up to a cap.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "services/store/ServiceStore.h"

namespace kolbrisk::services {

class DeferredStore final : public ServiceStore {
public:
    // Opens the real store; none, with the reason in `error`, when it cannot yet.
    using Opener = std::function<std::unique_ptr<ServiceStore>(std::string& error)>;
    // Told each reason an attempt to open failed.
    using Reporter = std::function<void(const std::string& error)>;

    DeferredStore(Opener open, Reporter report);

    // Tries to open now, within the back-off; whether the store is open.
    bool Open();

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
    // The open store's errors, and every failed attempt to open it.
    uint64_t Errors() const override;

private:
    static constexpr std::chrono::milliseconds MIN_BACKOFF{250};
    static constexpr std::chrono::milliseconds MAX_BACKOFF{5000};

    // The open store, opening it first when due; null while it cannot be opened.
    ServiceStore* Store();

    Opener _open;
    Reporter _report;
    mutable std::mutex _mutex;
    std::unique_ptr<ServiceStore> _store;
    std::atomic<ServiceStore*> _ready{nullptr};  // set once; read without the lock after
    std::chrono::steady_clock::time_point _retryAt{};
    std::chrono::milliseconds _backoff{0};
    uint64_t _failedOpens = 0;
};

}  // namespace kolbrisk::services
