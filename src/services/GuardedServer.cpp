#include "services/GuardedServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include "services/ConnectionStream.h"
#include "services/WorkerPool.h"

namespace kolbrisk::services {

GuardedServer::GuardedServer(ConnectionLimits limits) : _limits(limits) {
    // The library owns and deletes the returned pool. The worker count is captured by value.
    new_task_queue = [workers = _limits.workers] { return new WorkerPool(workers); };
    set_payload_max_length(_limits.maxBody);
    // Only for the Keep-Alive header the library writes: the loop below applies both.
    set_keep_alive_max_count(_limits.maxRequestsPerConnection);
    set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(_limits.idle).count());
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
    ConnectionStream stream(sock);
    if (WorkerPool::QueuedFor() > _limits.maxQueueWait) {
        stream.Refuse(503, "busy", "Retry-After: 1\r\n");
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
                switch (head) {
                    case ConnectionStream::Head::TimedOut:
                        stream.Refuse(408, "request timeout");
                        break;
                    case ConnectionStream::Head::TooLarge:
                        stream.Refuse(431, "request head too large");
                        break;
                    case ConnectionStream::Head::Chunked:
                        stream.Refuse(411, "length required");
                        break;
                    case ConnectionStream::Head::BodyTooLarge:
                        stream.Refuse(413, "body too large");
                        break;
                    default:
                        stream.Refuse(400, "bad content length");
                        break;
                }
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

}  // namespace kolbrisk::services
