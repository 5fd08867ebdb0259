#include "services/store/DeferredStore.h"

#include <algorithm>

namespace kolbrisk::services {

DeferredStore::DeferredStore(Opener open, Reporter report)
    : _open(std::move(open)), _report(std::move(report)) {}

bool DeferredStore::Open() {
    return Store() != nullptr;
}

ServiceStore* DeferredStore::Store() {
    if (ServiceStore* ready = _ready.load(std::memory_order_acquire)) {
        return ready;
    }
    std::lock_guard lock(_mutex);
    if (_store) {
        return _store.get();
    }
    const auto now = std::chrono::steady_clock::now();
    if (now < _retryAt) {
        return nullptr;
    }
    std::string error;
    std::unique_ptr<ServiceStore> opened = _open(error);
    if (!opened) {
        ++_failedOpens;
        _backoff = std::clamp(_backoff * 2, MIN_BACKOFF, MAX_BACKOFF);
        _retryAt = std::chrono::steady_clock::now() + _backoff;
        if (_report) {
            _report(error);
        }
        return nullptr;
    }
    _store = std::move(opened);
    _ready.store(_store.get(), std::memory_order_release);
    return _store.get();
}

bool DeferredStore::AddScore(const StoredScore& score) {
    ServiceStore* s = Store();
    return s != nullptr && s->AddScore(score);
}

std::optional<StoredScore> DeferredStore::FindByDigest(std::span<const uint8_t> digest) {
    ServiceStore* s = Store();
    return s ? s->FindByDigest(digest) : std::nullopt;
}

std::optional<StoredScore> DeferredStore::FindByShareId(const std::string& shareId) {
    ServiceStore* s = Store();
    return s ? s->FindByShareId(shareId) : std::nullopt;
}

std::optional<StoredScore> DeferredStore::FindById(int64_t id) {
    ServiceStore* s = Store();
    return s ? s->FindById(id) : std::nullopt;
}

std::optional<int64_t> DeferredStore::CountScores() {
    ServiceStore* s = Store();
    return s ? s->CountScores() : std::nullopt;
}

std::optional<std::vector<RankRow>> DeferredStore::ScoresAfter(int64_t afterId, size_t limit) {
    ServiceStore* s = Store();
    return s ? s->ScoresAfter(afterId, limit) : std::nullopt;
}

SessionAdded DeferredStore::AddSession(const std::string& key, const std::string& day,
                                       int64_t createdAt, const std::string& address,
                                       int64_t since, int64_t maxPerAddress) {
    ServiceStore* s = Store();
    return s ? s->AddSession(key, day, createdAt, address, since, maxPerAddress)
             : SessionAdded::Failed;
}

RequestAdded DeferredStore::AddStatsRequest(const std::string& action,
                                            const std::string& sessionKey,
                                            const std::string& query, int64_t createdAt,
                                            int64_t notBefore, int64_t maxRequests) {
    ServiceStore* s = Store();
    return s ? s->AddStatsRequest(action, sessionKey, query, createdAt, notBefore, maxRequests)
             : RequestAdded::Failed;
}

std::optional<int64_t> DeferredStore::CountStatsRequests(const std::string& action) {
    ServiceStore* s = Store();
    return s ? s->CountStatsRequests(action) : std::nullopt;
}

std::optional<int64_t> DeferredStore::DeleteStatsBefore(int64_t before) {
    ServiceStore* s = Store();
    return s ? s->DeleteStatsBefore(before) : std::nullopt;
}

bool DeferredStore::Reachable() {
    ServiceStore* s = Store();
    return s != nullptr && s->Reachable();
}

uint64_t DeferredStore::Errors() const {
    std::lock_guard lock(_mutex);
    return _failedOpens + (_store ? _store->Errors() : 0);
}

}  // namespace kolbrisk::services
