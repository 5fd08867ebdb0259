// Raw HTTP/1.1 over TCP from a chosen loopback source address, so that one machine can play many
// clients of the front; bytes go out exactly as written, however malformed.
#pragma once

#include <chrono>
#include <string>

namespace kolbrisk::attack {

struct HttpAnswer {
    int status = 0;  // 0: no answer (refused, reset, or the time ran out)
    std::string body;
};

class RawConnection {
public:
    // Connects from `source` (a 127.x.y.z address) to 127.0.0.1:`port`.
    RawConnection(const std::string& source, int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return _sock >= 0; }
    // False once the peer no longer takes bytes.
    bool Send(const std::string& bytes);
    // Reads one answer (to its Content-Length, or to the peer's close) within `limit`.
    HttpAnswer Read(std::chrono::milliseconds limit);
    // Whether the peer has closed, looking no longer than `limit`.
    bool ClosedWithin(std::chrono::milliseconds limit);

private:
    int _sock = -1;
};

// One request on a fresh connection, answered within `limit`.
HttpAnswer Exchange(const std::string& source, int port, const std::string& request,
                    std::chrono::milliseconds limit);

// A plain request with `Connection: close`.
std::string Request(const std::string& method, const std::string& target,
                    const std::string& body = "", const std::string& extraHeaders = "");

}  // namespace kolbrisk::attack
