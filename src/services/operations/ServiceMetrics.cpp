// The instance's counters and histograms, and their Prometheus text.
#include "services/operations/ServiceMetrics.h"

#include <cstdio>

namespace kolbrisk::services {

namespace {

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// A label value as the text format wants it: backslash, quote and newline escaped.
std::string Label(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string ServiceMetrics::EndpointOf(const std::string& path) {
    static const std::pair<const char*, const char*> exact[] = {
        {"/addscore/2/1", "addscore"}, {"/share", "share"},   {"/init", "init"},
        {"/start", "start"},           {"/event", "event"},   {"/playing", "playing"},
        {"/isg", "isg"},               {"/", "page"},         {"/kolbrisk.js", "page"},
        {"/kolbrisk.wasm", "page"},    {"/kolbrisk.data", "page"},
        {"/mobile_privacy_policy/kolbrisk", "policy"}};
    for (const auto& [known, name] : exact) {
        if (path == known) {
            return name;
        }
    }
    return path.rfind("/s/", 0) == 0 ? "score_page" : "other";
}

std::string ServiceMetrics::ReasonOf(const std::string& body) {
    const size_t end = body.find_first_of(":\n");
    std::string reason = body.substr(0, end);
    // The reasons are the service's own short texts; anything longer is not one of them.
    return reason.size() > 40 ? "other" : reason;
}

void ServiceMetrics::Histogram::Observe(double seconds) {
    for (size_t i = 0; i < SECONDS_BUCKETS.size(); ++i) {
        if (seconds <= SECONDS_BUCKETS[i]) {
            ++buckets[i];
        }
    }
    ++count;
    sum += seconds;
}

void ServiceMetrics::CountRequest(const std::string& endpoint, int status) {
    std::lock_guard lock(_mutex);
    ++_requests[{endpoint, status}];
}

void ServiceMetrics::CountSubmission(int status, const std::string& body) {
    std::lock_guard lock(_mutex);
    if (status == 200) {
        ++_accepted;
    } else if (status == 400) {
        ++_refused[ReasonOf(body)];
    } else {
        ++_refused["status " + std::to_string(status)];
    }
}

void ServiceMetrics::ObserveCheck(double seconds) {
    std::lock_guard lock(_mutex);
    _check.Observe(seconds);
}

void ServiceMetrics::ObserveQueueWait(double seconds) {
    std::lock_guard lock(_mutex);
    _queueWait.Observe(seconds);
}

void ServiceMetrics::SetQueueDepth(std::function<int64_t()> depth) {
    std::lock_guard lock(_mutex);
    _queueDepth = std::move(depth);
}

void ServiceMetrics::SetDatabaseErrors(std::function<uint64_t()> errors) {
    std::lock_guard lock(_mutex);
    _databaseErrors = std::move(errors);
}

void ServiceMetrics::Write(std::string& out, const char* name, const char* help,
                           const Histogram& h) {
    out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " histogram\n";
    for (size_t i = 0; i < SECONDS_BUCKETS.size(); ++i) {
        out += std::string(name) + "_bucket{le=\"" + Number(SECONDS_BUCKETS[i]) + "\"} " +
               std::to_string(h.buckets[i]) + "\n";
    }
    out += std::string(name) + "_bucket{le=\"+Inf\"} " + std::to_string(h.count) + "\n";
    out += std::string(name) + "_sum " + Number(h.sum) + "\n";
    out += std::string(name) + "_count " + std::to_string(h.count) + "\n";
}

std::string ServiceMetrics::Render() const {
    std::lock_guard lock(_mutex);
    std::string out =
        "# HELP kolbrisk_requests_total Requests answered, by endpoint and status.\n"
        "# TYPE kolbrisk_requests_total counter\n";
    for (const auto& [key, count] : _requests) {
        out += "kolbrisk_requests_total{endpoint=\"" + key.first + "\",status=\"" +
               std::to_string(key.second) + "\"} " + std::to_string(count) + "\n";
    }
    out +=
        "# HELP kolbrisk_submissions_total Score submissions, accepted or refused by reason.\n"
        "# TYPE kolbrisk_submissions_total counter\n";
    out += "kolbrisk_submissions_total{result=\"accepted\",reason=\"\"} " +
           std::to_string(_accepted) + "\n";
    for (const auto& [reason, count] : _refused) {
        out += "kolbrisk_submissions_total{result=\"refused\",reason=\"" + Label(reason) + "\"} " +
               std::to_string(count) + "\n";
    }
    Write(out, "kolbrisk_check_seconds", "Time a submission took to replay on a check thread.",
          _check);
    Write(out, "kolbrisk_queue_wait_seconds", "Time a submission waited in the check queue.",
          _queueWait);
    out +=
        "# HELP kolbrisk_queue_depth Submissions waiting for a check or being checked.\n"
        "# TYPE kolbrisk_queue_depth gauge\n"
        "kolbrisk_queue_depth " +
        std::to_string(_queueDepth ? _queueDepth() : 0) + "\n";
    out +=
        "# HELP kolbrisk_database_errors_total Store statements that failed.\n"
        "# TYPE kolbrisk_database_errors_total counter\n"
        "kolbrisk_database_errors_total " +
        std::to_string(_databaseErrors ? _databaseErrors() : 0) + "\n";
    return out;
}

}  // namespace kolbrisk::services
