// The operator's side door of one instance, on loopback only and on a port of its own so that
// the public front never forwards to it: /healthz says whether the store answers, /metrics
// gives the instance's counters in the Prometheus text format.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "services/operations/ServiceMetrics.h"
#include "services/store/ServiceStore.h"

namespace httplib {
class Server;
}

namespace kolbrisk::services {

class AdminServer {
public:
    AdminServer(ServiceStore& store, ServiceMetrics& metrics);
    ~AdminServer();
    AdminServer(const AdminServer&) = delete;
    AdminServer& operator=(const AdminServer&) = delete;

    // Binds 127.0.0.1:`port` (0 picks a free port) and serves on a thread of its own; the port
    // bound, or -1.
    int Start(int port);
    void Stop();

private:
    ServiceStore& _store;
    ServiceMetrics& _metrics;
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
};

}  // namespace kolbrisk::services
