// One client connection as the HTTP library reads and writes it: every request's head is read
// whole, within a deadline and a size cap, before the library sees a byte of it, and the library
// can read no further than that request's declared body.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace kolbrisk::services {

class ConnectionStream final : public httplib::Stream {
public:
    using Clock = std::chrono::steady_clock;

    enum class Head {
        Ready,         // a whole head is buffered; the library may read it
        Closed,        // the client left (or never spoke) before a request began
        TimedOut,      // a request began but was not whole by its deadline
        TooLarge,      // no blank line within the head cap
        Chunked,       // a Transfer-Encoding body, which no endpoint takes
        BodyTooLarge,  // a declared body over the cap
        BadLength,     // a Content-Length that is not one plain number
    };

    explicit ConnectionStream(int sock) : _sock(sock) {}

    // Waits up to `idle` for the next request's first byte (giving up early once `stopping`
    // says so), then up to `deadline` from that byte for the rest of its head. On Ready the
    // head, less any Range header, is what the library reads next, then at most the declared
    // body, each body byte also by the deadline.
    Head ReadHead(Clock::duration idle, Clock::duration deadline, size_t maxHead, size_t maxBody,
                  const std::function<bool()>& stopping);
    // Every write of the answer that follows must be done by `now + limit`.
    void StartAnswer(Clock::duration limit) { _writeBy = Clock::now() + limit; }
    // Of the last head read as far as its headers, for the log of a refusal: "METHOD /path" and
    // the X-Real-IP header the front sets; empty before.
    const std::string& Endpoint() const { return _endpoint; }
    const std::string& RealIp() const { return _realIp; }
    // Writes a short plain-text answer and asks for the connection to close.
    void Refuse(int status, const std::string& reason, const std::string& extraHeaders = "");

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    int socket() const override { return _sock; }

private:
    Head CheckHead(size_t headEnd, size_t maxBody);

    int _sock;
    // Bytes received and not yet handed to the library: the head (already filtered) first.
    std::string _buffer;
    size_t _offset = 0;
    // How many more bytes of this request the library may read.
    size_t _allowed = 0;
    std::string _endpoint;
    std::string _realIp;
    Clock::time_point _readBy{};
    Clock::time_point _writeBy{};
};

}  // namespace kolbrisk::services
