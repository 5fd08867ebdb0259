// A real HTTP peer for client tests: listens on a free port of 127.0.0.1 on its own thread,
// answers each path as the test sets it (status, body, delay, dropped connection) and records
// every request it receives.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Http.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace kolbrisk::test {

struct TestReply {
    int status = 200;
    std::string body{};
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers{};
    // Seconds to wait before answering; cut short when the server stops.
    double delaySeconds = 0;
    // Send the body without a Content-Length (chunked), so its size is unknown up front.
    bool chunked = false;
    // Send the status line and headers, then close the connection before the body.
    bool drop = false;
    // Hostile peers. Send the status line and headers, then nothing until the server stops.
    bool stall = false;
    // Send the body one byte at a time, this many seconds apart.
    double dripSeconds = 0;
    // Send only this many bytes of the (announced) body, then close the connection.
    size_t closeAfterBytes = SIZE_MAX;
    // A chunked body of this many bytes made while sending, for bodies too big to hold.
    size_t generatedBytes = 0;
};

struct ReceivedRequest {
    std::string method;
    std::string path;
    std::string query;  // the raw query string, without "?"
    std::string body{};
};

class TestHttpServer {
public:
    // Starts listening; paths without a reply answer 404.
    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int Port() const { return _port; }
    // "http://127.0.0.1:<port>", without a trailing "/".
    std::string BaseUrl() const;

    // Sets the reply for every later request of `path` (any method).
    void Answer(const std::string& path, TestReply reply);

    // Every request received so far, oldest first.
    std::vector<ReceivedRequest> Requests() const;
    size_t RequestCount() const;

    // A port on 127.0.0.1 that refuses connections: bound for the rest of the process, never
    // listening, so no other server can take it.
    static int UnusedPort();

private:
    void Handle(const httplib::Request& request, httplib::Response& response);
    // Sleeps up to `seconds`; returns at once when the server stops. False once it has stopped.
    bool Delay(double seconds);

    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;

    mutable std::mutex _mutex;
    std::condition_variable _stopping;
    bool _stopped = false;
    std::map<std::string, TestReply> _replies;
    std::vector<ReceivedRequest> _requests;
};

// Steps `http` in real time until `request` is done (or `limitSeconds` pass, a guard against a
// hung test, not a timing check). Returns whether it is done.
bool StepUntilDone(engine::Http& http, const engine::HttpRequest& request,
                   double limitSeconds = 20);

}  // namespace kolbrisk::test
