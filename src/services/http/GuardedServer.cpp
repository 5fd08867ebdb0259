#include "services/http/GuardedServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include "services/http/ConnectionStream.h"
#include "services/http/WorkerPool.h"

namespace kolbrisk::services {

namespace {

struct Refusal {
    int status;
    const char* reason;
};

Refusal RefusalFor(ConnectionStream::Head head) {
    switch (head) {
        case ConnectionStream::Head::TimedOut:
            return {408, "request timeout"};
        case ConnectionStream::Head::TooLarge:
            return {431, "request head too large"};
        case ConnectionStream::Head::Chunked:
            return {411, "length required"};
        case ConnectionStream::Head::BodyTooLarge:
            return {413, "body too large"};
        default:
            return {400, "bad content length"};
    }
}

}  // namespace

GuardedServer::GuardedServer(ConnectionLimits limits) : _limits(limits) {
    new_task_queue = [workers = _limits.workers] { return new WorkerPool(workers); };
    set_payload_max_length(_limits.maxBody);
    // Only for the Keep-Alive header the library writes: the loop below applies both.
    set_keep_alive_max_count(_limits.maxRequestsPerConnection);
    set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(_limits.idle).count());
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
    ConnectionStream stream(sock);
    if (WorkerPool::QueuedFor() > _limits.maxQueueWait) {
        Refuse(stream, 503, "busy", "Retry-After: 1\r\n");
    } else {
        // Stop closes the listening socket first; connections then end between requests.
        const auto stopping = [this] { return svr_sock_ == INVALID_SOCKET; };
        for (size_t served = 0; served < _limits.maxRequestsPerConnection && !stopping();
             ++served) {
            const ConnectionStream::Head head = stream.ReadHead(
                _limits.idle, _limits.request, _limits.maxHead, _limits.maxBody, stopping);
            if (head == ConnectionStream::Head::Closed) {
                break;
            }
            if (head != ConnectionStream::Head::Ready) {
                const Refusal refusal = RefusalFor(head);
                Refuse(stream, refusal.status, refusal.reason);
                break;
            }
            stream.StartAnswer(_limits.answer);
            const bool last = served + 1 == _limits.maxRequestsPerConnection;
            bool closed = false;
            if (!process_request(stream, last, closed, [](httplib::Request&) {}) || closed) {
                break;
            }
        }
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return true;
}

void GuardedServer::Refuse(ConnectionStream& stream, int status, const std::string& reason,
                           const std::string& extraHeaders) {
    stream.Refuse(status, reason, extraHeaders);
    if (_onRefused) {
        std::string peer;
        int port = 0;
        stream.get_remote_ip_and_port(peer, port);
        _onRefused(peer, stream.RealIp(), stream.Endpoint(), status, reason);
    }
}

}  // namespace kolbrisk::services
