// The HTTP library's server with its connections run by us: each request's head is read whole
// under a deadline and a size cap before the library parses it, bodies of unknown or excessive
// length are refused unread, and a connection that waited too long for a worker is turned away.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace kolbrisk::services {

class ConnectionStream;

struct ConnectionLimits {
    // A client's first byte of a request must come within this; idle connections then close.
    std::chrono::milliseconds idle{5'000};
    // From a request's first byte to its last (head and body), however the bytes trickle in.
    std::chrono::milliseconds request{10'000};
    // For the whole answer to leave.
    std::chrono::milliseconds answer{10'000};
    // Request line and headers together.
    size_t maxHead = 16 * 1024;
    size_t maxBody = 64 * 1024;
    size_t maxRequestsPerConnection = 100;
    // Connections served at once; each one waiting on a slow client holds one.
    size_t workers = 64;
    // A connection that found no worker for this long is answered 503 at once.
    std::chrono::milliseconds maxQueueWait{2'000};
};

class GuardedServer final : public httplib::Server {
public:
    // Told of every connection refused here, before the library has a request to log: the
    // peer's address, the X-Real-IP header and "METHOD /path" when the head got that far.
    using RefusalHandler =
        std::function<void(const std::string& peer, const std::string& realIp,
                           const std::string& endpoint, int status, const std::string& reason)>;

    explicit GuardedServer(ConnectionLimits limits);
    // Call before serving.
    void SetRefusalHandler(RefusalHandler handler) { _onRefused = std::move(handler); }

private:
    bool process_and_close_socket(socket_t sock) override;
    void Refuse(ConnectionStream& stream, int status, const std::string& reason,
                const std::string& extraHeaders = "");

    ConnectionLimits _limits;
    RefusalHandler _onRefused;
};

}  // namespace kolbrisk::services
