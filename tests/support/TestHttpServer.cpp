// The loopback test server on cpp-httplib. Handlers run on the library's worker threads, so the
// replies and the request log are shared under one mutex.
#include "support/TestHttpServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace kolbrisk::test {

TestHttpServer::TestHttpServer() : _server(std::make_unique<httplib::Server>()) {
    // Short keep-alive so that stopping never waits long on an idle client connection.
    _server->set_keep_alive_timeout(1);
    // One handler serves every route; the choice of reply is made in Handle by path, so Answer can
    // change it while the server runs.
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        Handle(request, response);
    };
    _server->Get(".*", handler);
    _server->Put(".*", handler);
    _server->Post(".*", handler);
    _server->Delete(".*", handler);

    // Binding before the thread starts makes the port known when the constructor returns, and lets
    // a failure throw while there is no thread to join.
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) {
        throw std::runtime_error("Test server could not bind to 127.0.0.1");
    }
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // stop() does nothing before the accept loop runs, so wait for it.
    while (!_server->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TestHttpServer::~TestHttpServer() {
    {
        // Set under the mutex, so a handler in Delay cannot test the flag, miss the notification
        // and then sleep on.
        std::lock_guard lock(_mutex);
        _stopped = true;
    }
    // Sleeping handlers must wake before the join: a stalled reply would otherwise hold its
    // worker, and so the listening thread, for up to an hour.
    _stopping.notify_all();
    _server->stop();
    _thread.join();
}

std::string TestHttpServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(_port);
}

void TestHttpServer::Answer(const std::string& path, TestReply reply) {
    std::lock_guard lock(_mutex);
    // Replaces an earlier reply for the path. A request already being answered keeps the copy it
    // took.
    _replies[path] = std::move(reply);
}

std::vector<ReceivedRequest> TestHttpServer::Requests() const {
    std::lock_guard lock(_mutex);
    // Returns a copy made under the lock, so the caller can walk it while workers append.
    return _requests;
}

size_t TestHttpServer::RequestCount() const {
    std::lock_guard lock(_mutex);
    return _requests.size();
}

int TestHttpServer::UnusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname then reads back which one.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        throw std::runtime_error("No free port on 127.0.0.1");
    }
    // The socket stays bound, never listening, for the rest of the process: connections to the
    // port are refused, and no server of a test running beside this one can be given it and
    // then receive requests meant to fail.
    return ntohs(address.sin_port);
}

// Logs the request and copies its reply under the lock, then waits and answers without it. The
// request therefore counts as received before its delay ends. When a reply sets several body
// modes, the first branch that matches wins.
void TestHttpServer::Handle(const httplib::Request& request, httplib::Response& response) {
    TestReply reply;
    {
        // The lock ends with this block because Delay takes the same non-recursive mutex.
        std::lock_guard lock(_mutex);
        // The target still carries the query: "/a?x=1" has its mark at 2 and logs "x=1". Replies
        // are looked up by the path alone.
        size_t mark = request.target.find('?');
        _requests.push_back({request.method, request.path,
                             mark == std::string::npos ? "" : request.target.substr(mark + 1),
                             request.body});
        auto it = _replies.find(request.path);
        if (it == _replies.end()) {
            reply.status = 404;
        } else {
            reply = it->second;
        }
    }
    Delay(reply.delaySeconds);

    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) {
        response.set_header(name, value);
    }
    if (reply.stall) {
        // Announces at least one byte, so that even an empty body leaves the client waiting for
        // something.
        response.set_content_provider(std::max<size_t>(reply.body.size(), 1), reply.contentType,
                                      [this](size_t, size_t, httplib::DataSink&) {
                                          Delay(3600);
                                          return false;
                                      });
    } else if (reply.dripSeconds > 0) {
        // The library calls the provider after Handle has returned, so the lambda owns a copy of
        // the body. Each call waits, then sends the byte at `offset`: 5 bytes at 0.2 seconds take
        // about one second. A stop ends the answer early.
        response.set_content_provider(reply.body.size(), reply.contentType,
                                      [this, body = reply.body, seconds = reply.dripSeconds](
                                          size_t offset, size_t, httplib::DataSink& sink) {
                                          return Delay(seconds) &&
                                                 sink.write(body.data() + offset, 1);
                                      });
    } else if (reply.closeAfterBytes < reply.body.size()) {
        // The full length is announced, but sending ends at the cut. With a body of 10 and a cut
        // of 4, the first call writes 4 bytes and the next, at offset 4, returns false, which
        // closes the connection. The default cut, SIZE_MAX, is never below the body's size.
        response.set_content_provider(reply.body.size(), reply.contentType,
                                      [body = reply.body, cut = reply.closeAfterBytes](
                                          size_t offset, size_t length, httplib::DataSink& sink) {
                                          return offset < cut &&
                                                 sink.write(body.data() + offset,
                                                            std::min(length, cut - offset));
                                      });
    } else if (reply.generatedBytes > 0) {
        response.set_chunked_content_provider(
            reply.contentType,
            [total = reply.generatedBytes](size_t offset, httplib::DataSink& sink) {
                // One block serves all requests, so memory stays small whatever the total: 150000
                // bytes go out as 65536, 65536 and 18928.
                static const std::string block(64 * 1024, 'x');
                if (offset >= total) {
                    sink.done();
                    return true;
                }
                // A client that hangs up makes the write fail, which ends the answer.
                return sink.write(block.data(), std::min(block.size(), total - offset));
            });
    } else if (reply.drop) {
        // A length of zero would make a complete answer with no body; one announced byte makes the
        // close a broken transfer.
        size_t length = std::max<size_t>(reply.body.size(), 1);
        response.set_content_provider(length, reply.contentType,
                                      [](size_t, size_t, httplib::DataSink&) { return false; });
    } else if (reply.chunked) {
        response.set_chunked_content_provider(
            reply.contentType, [body = reply.body](size_t offset, httplib::DataSink& sink) {
                constexpr size_t CHUNK = 64 * 1024;
                // `offset` counts the bytes already sent. Only done() ends a chunked body, and an
                // empty one reaches it on the first call.
                if (offset >= body.size()) {
                    sink.done();
                    return true;
                }
                size_t size = std::min(CHUNK, body.size() - offset);
                return sink.write(body.data() + offset, size);
            });
    } else {
        response.set_content(reply.body, reply.contentType.c_str());
    }
}

// The wait releases the mutex, so other requests and the test go on meanwhile. Its predicate
// ignores spurious wake-ups and returns at once if the stop came first. Zero seconds skips the
// wait but still reports a stop.
bool TestHttpServer::Delay(double seconds) {
    std::unique_lock lock(_mutex);
    if (seconds > 0) {
        _stopping.wait_for(lock, std::chrono::duration<double>(seconds),
                           [this] { return _stopped; });
    }
    return !_stopped;
}

bool StepUntilDone(engine::Http& http, const engine::HttpRequest& request, double limitSeconds) {
    auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    // Steps once before looking at the clock, so even a limit of zero gives the request one step.
    http.Step();
    while (!request.IsDone() && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        http.Step();
    }
    // Asks again instead of reporting a timeout, since the last step may have finished the request
    // just as the limit passed.
    return request.IsDone();
}

}  // namespace kolbrisk::test
