// What an operator watches on a running instance: requests by endpoint and status, accepted and
// refused submissions by reason, check time and queue wait as histograms, the check queue's
// depth, and the store's errors, written out in the Prometheus text format for /metrics.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace kolbrisk::services {

class ServiceMetrics {
public:
    // Upper bounds in seconds, from a fast check of a short game to a client's give-up time.
    static constexpr std::array<double, 12> SECONDS_BUCKETS = {
        0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.5, 2.5};

    // The endpoint's name for a request path: a fixed set, so that no client can grow the
    // label space ("other" for everything unknown).
    static std::string EndpointOf(const std::string& path);
    // The refusal reason of a 400 answer's body: its first line, up to any ':' so that
    // "move 12: ..." counts as "move".
    static std::string ReasonOf(const std::string& body);

    void CountRequest(const std::string& endpoint, int status);
    // A submission's outcome: 200 accepted; 400 refused for `reason`; anything else refused as
    // "status <n>".
    void CountSubmission(int status, const std::string& body);
    void ObserveCheck(double seconds);
    void ObserveQueueWait(double seconds);
    // Where the queue's depth and the store's errors are read when the metrics are written.
    void SetQueueDepth(std::function<int64_t()> depth);
    void SetDatabaseErrors(std::function<uint64_t()> errors);

    // The whole text of /metrics.
    std::string Render() const;

private:
    struct Histogram {
        std::array<uint64_t, SECONDS_BUCKETS.size()> buckets{};
        uint64_t count = 0;
        double sum = 0;
        void Observe(double seconds);
    };
    static void Write(std::string& out, const char* name, const char* help, const Histogram& h);

    mutable std::mutex _mutex;
    std::map<std::pair<std::string, int>, uint64_t> _requests;
    uint64_t _accepted = 0;
    std::map<std::string, uint64_t> _refused;
    Histogram _check, _queueWait;
    std::function<int64_t()> _queueDepth;
    std::function<uint64_t()> _databaseErrors;
};

}  // namespace kolbrisk::services
