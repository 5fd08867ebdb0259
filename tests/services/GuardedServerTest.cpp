// The server's own guard against hostile connections, spoken to over raw sockets: what it refuses
// before the HTTP library buffers anything, the deadlines that free a worker from a slow or idle
// client, and that honest keep-alive and pipelined requests still work.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>
#include <string>
#include <thread>

#include "services/http/GuardedServer.h"

namespace kolbrisk::services {
namespace {

using namespace std::chrono_literals;

// A raw TCP connection to the server, closed when it goes.
class RawClient {
public:
    // A failed connect is not thrown but kept for Connected(), which a test asserts before it
    // trusts the answers.
    explicit RawClient(int port) {
        _sock = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        _connected = ::connect(_sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(_sock); }
    // Each object owns its descriptor; a copy would close the same one a second time.
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Connected() const { return _connected; }
    // False once the server has closed its side and refuses more.
    bool Send(const std::string& bytes) {
        // MSG_NOSIGNAL makes a write to a closed connection return -1; without it SIGPIPE would
        // end the whole test process. A partial write counts as failure too.
        return ::send(_sock, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    // Everything the server sends until it closes, or until `limit` passes.
    std::string ReadAll(std::chrono::milliseconds limit = 5000ms) {
        std::string got;
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            // Polling in 50 ms slices lets the loop look at the time limit again, and recv, which
            // would block, is reached only when there is data or a close to read.
            pollfd entry{_sock, POLLIN, 0};
            if (::poll(&entry, 1, 50) <= 0) {
                continue;
            }
            char chunk[4096];
            const ssize_t n = ::recv(_sock, chunk, sizeof chunk, 0);
            // Zero is an orderly close and a negative result a broken connection. Both count as
            // closed by the server, and the bytes read so far are still returned.
            if (n <= 0) {
                _closed = true;
                break;
            }
            got.append(chunk, static_cast<size_t>(n));
        }
        return got;
    }
    // Learned only inside ReadAll, so it stays false until a ReadAll has met the close; one that
    // ran out of time leaves it false.
    bool ClosedByServer() const { return _closed; }

private:
    int _sock = -1;
    bool _connected = false;
    bool _closed = false;
};

// Short limits so that every deadline passes within a test; two workers so that holding them
// is cheap to try.
ConnectionLimits SmallLimits() {
    ConnectionLimits limits;
    limits.idle = 300ms;
    limits.request = 600ms;
    limits.answer = 1000ms;
    // The refusal cases are sized against these two caps: heads of over 3000 bytes against 2048,
    // and a declared length of 1025 against 1024. Raising a cap means resizing them.
    limits.maxHead = 2048;
    limits.maxBody = 1024;
    limits.workers = 2;
    limits.maxQueueWait = 2000ms;
    return limits;
}

// Runs a real server on a loopback port with its own thread, and records its refusals. The
// handlers are set before the thread starts, and the constructor returns once the server is
// running, so a test can connect at once. Refusals are written from the server's side and read
// from the test's, hence the mutex around the list.
struct GuardedServerFixture {
    GuardedServer server;
    std::thread thread;
    int port = -1;
    std::mutex mutex;
    std::vector<std::string> refused;  // "peer status" of each refusal, in order

    std::string LastRefusal() {
        std::lock_guard<std::mutex> lock(mutex);
        return refused.empty() ? "" : refused.back();
    }

    explicit GuardedServerFixture(ConnectionLimits limits = SmallLimits()) : server(limits) {
        server.Get("/file", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("0123456789", "text/plain");
        });
        server.Put("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("got " + req.body, "text/plain");
        });
        server.SetRefusalHandler([this](const std::string& peer, const std::string&,
                                        const std::string& endpoint, int status,
                                        const std::string&) {
            std::lock_guard<std::mutex> lock(mutex);
            refused.push_back(peer + " " + endpoint + " " + std::to_string(status));
        });
        // Binding to a free port before the thread starts means the port is known here and test
        // runs do not collide on a fixed one.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) {
            std::this_thread::sleep_for(1ms);
        }
    }
    // Stopping makes the listening call return so that the join can finish. The join must come
    // before the members go: the refusal handler uses the mutex and the list, and destroying a
    // joinable thread terminates the process.
    ~GuardedServerFixture() {
        server.stop();
        thread.join();
    }
};

// Without a line end the whole answer is returned, so a cut or empty answer shows up in the failed
// comparison.
std::string StatusLine(const std::string& answer) {
    return answer.substr(0, answer.find("\r\n"));
}

struct RefusalCase {
    const char* name;
    std::string request;
    const char* statusLine;
    // As logged: empty when the head was refused before its request line was read.
    const char* endpoint;
};

TEST(GuardedServerTest, RefusesWhatNoEndpointTakesBeforeReadingIt) {
    const RefusalCase cases[] = {
        {"chunked body", "PUT /echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
         "HTTP/1.1 411 length required", "PUT /echo"},
        {"declared body over the cap", "PUT /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 1025\r\n\r\n",
         "HTTP/1.1 413 body too large", "PUT /echo"},
        {"two lengths", "PUT /echo HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd",
         "HTTP/1.1 400 bad content length", "PUT /echo"},
        {"length not a number", "PUT /echo?x=1 HTTP/1.1\r\nContent-Length: 3x\r\n\r\nabc",
         "HTTP/1.1 400 bad content length", "PUT /echo"},
        {"request line with no end", "GET /" + std::string(4000, 'a'),
         "HTTP/1.1 431 request head too large", ""},
        {"headers past the cap",
         "GET /file HTTP/1.1\r\nX-Pad: " + std::string(3000, 'p') + "\r\n\r\n",
         "HTTP/1.1 431 request head too large", ""},
    };
    GuardedServerFixture fixture;
    for (const RefusalCase& c : cases) {
        // A new connection for each case, since every refusal is expected to end with the server
        // closing it.
        RawClient client(fixture.port);
        ASSERT_TRUE(client.Connected());
        client.Send(c.request);
        const std::string answer = client.ReadAll();
        EXPECT_EQ(StatusLine(answer), c.statusLine) << c.name;
        EXPECT_TRUE(client.ClosedByServer()) << c.name;
        // Refused before the library saw a request, so logged from here.
        EXPECT_EQ(fixture.LastRefusal(), "127.0.0.1 " + std::string(c.endpoint) + " " +
                                             std::string(c.statusLine).substr(9, 3))
            << c.name;
    }
}

TEST(GuardedServerTest, AnEndlessRequestLineIsCutOffAtTheHeadCap) {
    GuardedServerFixture fixture;
    RawClient client(fixture.port);
    client.Send("GET /");
    // Far more than the cap: the server stops reading and closes long before the end.
    bool refusedMore = false;
    // Up to 2000 blocks of 64 KiB, 125 MiB in all. Early sends can succeed into socket buffers
    // even after the server stops reading, so the test waits for one that fails.
    for (int i = 0; i < 2000 && !refusedMore; ++i) {
        refusedMore = !client.Send(std::string(64 * 1024, 'a'));
    }
    EXPECT_TRUE(refusedMore);
}

TEST(GuardedServerTest, RangeIsIgnoredAndTheWholeAnswerSent) {
    GuardedServerFixture fixture;
    RawClient client(fixture.port);
    client.Send("GET /file HTTP/1.1\r\nHost: x\r\nRange: bytes=0-1,2-3,4-5\r\nConnection: close\r\n\r\n");
    const std::string answer = client.ReadAll();
    EXPECT_EQ(StatusLine(answer), "HTTP/1.1 200 OK");
    // Skips the four bytes of the blank line that ends the head; the rest must be exactly the ten
    // bytes of the file.
    EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), "0123456789");
    EXPECT_EQ(answer.find("multipart"), std::string::npos);
}

TEST(GuardedServerTest, PipelinedRequestsOnOneConnectionAreEachAnswered) {
    GuardedServerFixture fixture;
    RawClient client(fixture.port);
    // All three requests leave in one write, so bytes of the next may arrive with the one before.
    // Content-Length: 5 marks where "hello" ends and "GET" begins. The last asks for a close,
    // which ends ReadAll.
    client.Send(
        "PUT /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello"
        "GET /file HTTP/1.1\r\nHost: x\r\n\r\n"
        "PUT /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\nConnection: close\r\n\r\nbye");
    const std::string answer = client.ReadAll();
    const size_t first = answer.find("got hello");
    const size_t second = answer.find("0123456789");
    const size_t third = answer.find("got bye");
    ASSERT_NE(first, std::string::npos) << answer;
    ASSERT_NE(second, std::string::npos) << answer;
    ASSERT_NE(third, std::string::npos) << answer;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_TRUE(client.ClosedByServer());
}

TEST(GuardedServerTest, ADrippingRequestIsCutOffAtItsDeadline) {
    GuardedServerFixture fixture;
    RawClient client(fixture.port);
    const std::string request = "GET /file HTTP/1.1\r\nHost: x\r\nX-Slow: " + std::string(40, 's');
    // One byte every 50 ms keeps every single read well inside the idle time.
    size_t sent = 0;
    // The request is 77 bytes, almost 3.9 s at this pace, against a request limit of 600 ms:
    // roughly a dozen bytes go out before the deadline.
    for (; sent < request.size() && client.Send(request.substr(sent, 1)); ++sent) {
        std::this_thread::sleep_for(50ms);
    }
    const std::string answer = client.ReadAll();
    EXPECT_EQ(StatusLine(answer), "HTTP/1.1 408 request timeout");
    EXPECT_LT(sent, request.size());
}

TEST(GuardedServerTest, IdleAndDrippingConnectionsLeaveTheWorkersToHonestClients) {
    GuardedServerFixture fixture;
    // Twice as many idle connections as workers, and one that drips.
    RawClient idle1(fixture.port), idle2(fixture.port), idle3(fixture.port), idle4(fixture.port);
    RawClient drip(fixture.port);
    drip.Send("GET /file HTTP/1.1\r\n");
    RawClient honest(fixture.port);
    // With two workers and an idle limit of 300 ms, the four idle connections take about 600 ms to
    // clear, well within the 2000 ms queue wait, so this request should be served rather than
    // turned away.
    honest.Send("GET /file HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    const std::string answer = honest.ReadAll();
    EXPECT_EQ(StatusLine(answer), "HTTP/1.1 200 OK");
    // Called for its side effect: it notes the close, which should already have happened, so 100
    // ms is enough.
    idle1.ReadAll(100ms);
    EXPECT_TRUE(idle1.ClosedByServer());
}

TEST(GuardedServerTest, AConnectionLeftWaitingForAWorkerIsToldToComeBack) {
    ConnectionLimits limits = SmallLimits();
    limits.workers = 1;
    // Far shorter than the 600 ms the holder can keep the worker, so the second connection's wait
    // runs out first.
    limits.maxQueueWait = 100ms;
    GuardedServerFixture fixture(limits);
    RawClient holder(fixture.port);
    holder.Send("GET /file HTTP/1.1\r\n");  // holds the one worker until its deadline
    // Gives the worker time to take the holder; were the second connection taken first, it would
    // get its file instead of a 503.
    std::this_thread::sleep_for(50ms);
    RawClient waiting(fixture.port);
    waiting.Send("GET /file HTTP/1.1\r\nHost: x\r\n\r\n");
    const std::string answer = waiting.ReadAll();
    EXPECT_EQ(StatusLine(answer), "HTTP/1.1 503 busy");
    EXPECT_NE(answer.find("Retry-After: 1\r\n"), std::string::npos);
    EXPECT_EQ(StatusLine(holder.ReadAll()), "HTTP/1.1 408 request timeout");
}

TEST(GuardedServerTest, StoppingClosesIdleConnectionsWithoutWaitingOutTheirIdleTime) {
    ConnectionLimits limits = SmallLimits();
    // Far longer than the 5 s read below, so a close seen there comes from stopping and not from
    // the idle limit.
    limits.idle = 60'000ms;
    auto fixture = std::make_unique<GuardedServerFixture>(limits);
    RawClient idle(fixture->port);
    std::this_thread::sleep_for(50ms);  // taken by a worker
    // The fixture is destroyed on another thread so that this one can watch the connection while
    // the server stops.
    std::thread stopper([&] { fixture.reset(); });
    idle.ReadAll(5000ms);
    EXPECT_TRUE(idle.ClosedByServer());
    // The check above is an EXPECT so that this join is always reached. The client's own socket
    // closes only afterwards, so it cannot help the server to stop.
    stopper.join();
}

}  // namespace
}  // namespace kolbrisk::services
