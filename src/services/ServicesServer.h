// The game's four online services in one HTTP server on 127.0.0.1: the score service, the web
// site (share links, score pages, the privacy policy), the statistics service and the location
// service; and, when given its folder, the browser build's page, so that the page and the services
// share one origin. Requests are served on the server's own threads; score checks on the score
// service's pool.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "services/http/GuardedServer.h"
#include "services/http/RefusalLog.h"
#include "services/daily/DailyService.h"
#include "services/check/ScoreService.h"
#include "services/operations/ServiceClock.h"
#include "services/operations/ServiceMetrics.h"
#include "services/store/ServiceStore.h"
#include "services/stats/StatsService.h"
#include "services/site/WebPageFiles.h"

namespace kolbrisk::services {

struct ServicesOptions {
    // The location service's verdict for every device: "Y" (in the consent region), "N" or "U".
    std::string locationAnswer = "N";
    // The folder of the browser build's page, served at "/"; none serves no page.
    std::filesystem::path webDir;
    // How long and how much any one connection may hold the server.
    ConnectionLimits limits;
    ScoreServiceOptions scores;
    StatsOptions stats;
    // Where refusal lines go; empty: the diagnostic log (standard error).
    RefusalLog::Sink refusalLog;
    // The secret the daily game's seeds are derived from.
    std::vector<uint8_t> dailySecret;
    // Where requests and submissions are counted; none counts nothing.
    ServiceMetrics* metrics = nullptr;
};

class ServicesServer {
public:
    // The largest body any endpoint reads; a score body of the longest accepted game fits.
    static constexpr size_t MAX_BODY = ConnectionLimits{}.maxBody;

    ServicesServer(ServiceStore& store, ServicesOptions options, ServiceClock now = SystemNow);
    ~ServicesServer();
    ServicesServer(const ServicesServer&) = delete;
    ServicesServer& operator=(const ServicesServer&) = delete;

    // Binds 127.0.0.1:`port` (0 picks a free port); the port bound, or -1. Connections are
    // queued from here on and served once Serve or Start runs.
    int Bind(int port);
    // Serves until Stop, on the calling thread.
    void Serve();
    // Serves on a thread of its own; Stop (or destruction) ends it.
    void Start();
    void Stop();

    int Port() const { return _port; }
    // "http://127.0.0.1:<port>".
    std::string BaseUrl() const;

    ScoreService& Scores() { return _scores; }

private:
    void Route();
    void LogRefusal(const httplib::Request& request, const httplib::Response& response);
    void Count(const httplib::Request& request, const httplib::Response& response);

    ServiceStore& _store;
    ServicesOptions _options;
    DailyTable _dailyTable;  // before the services that count with it
    ScoreService _scores;
    StatsService _stats;
    RefusalLog _refusals;
    DailyService _daily;
    std::optional<WebPageFiles> _page;
    std::unique_ptr<GuardedServer> _server;
    std::thread _thread;
    int _port = -1;
};

}  // namespace kolbrisk::services
