// The admin listener: health from a trivial query, metrics from the counters.
#include "services/operations/AdminServer.h"

#include <httplib.h>

#include <chrono>

namespace kolbrisk::services {

AdminServer::AdminServer(ServiceStore& store, ServiceMetrics& metrics)
    : _store(store), _metrics(metrics), _server(std::make_unique<httplib::Server>()) {
    // Only its own two small answers: no body is ever read, and a scraper is never slow.
    _server->set_payload_max_length(0);
    _server->set_read_timeout(5, 0);
    _server->set_write_timeout(5, 0);
    _server->Get("/healthz", [this](const httplib::Request&, httplib::Response& res) {
        const bool reachable = _store.Reachable();
        res.status = reachable ? 200 : 503;
        res.set_content(reachable ? "ok\n" : "database unreachable\n", "text/plain; charset=utf-8");
    });
    _server->Get("/metrics", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(_metrics.Render(), "text/plain; version=0.0.4; charset=utf-8");
    });
}

AdminServer::~AdminServer() {
    Stop();
}

int AdminServer::Start(int port) {
    const int bound = port == 0 ? _server->bind_to_any_port("127.0.0.1")
                                : (_server->bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound < 0) {
        return -1;
    }
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // Stop before the loop runs would not end it: wait until it does.
    while (!_server->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return bound;
}

void AdminServer::Stop() {
    _server->stop();
    if (_thread.joinable()) {
        _thread.join();
    }
}

}  // namespace kolbrisk::services
