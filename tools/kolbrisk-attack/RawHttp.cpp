#include "RawHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kolbrisk::attack {

RawConnection::RawConnection(const std::string& source, int port) {
    _sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (_sock < 0) {
        return;
    }
    sockaddr_in from{};
    from.sin_family = AF_INET;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    if (::inet_pton(AF_INET, source.c_str(), &from.sin_addr) != 1 ||
        ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr) != 1 ||
        ::bind(_sock, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(_sock, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(_sock);
        _sock = -1;
    }
}

RawConnection::~RawConnection() {
    if (_sock >= 0) {
        ::close(_sock);
    }
}

bool RawConnection::Send(const std::string& bytes) {
    size_t sent = 0;
    while (_sock >= 0 && sent < bytes.size()) {
        pollfd entry{_sock, POLLOUT, 0};
        if (::poll(&entry, 1, 2000) <= 0) {
            return false;
        }
        const ssize_t n = ::send(_sock, bytes.data() + sent, bytes.size() - sent,
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return _sock >= 0;
}

HttpAnswer RawConnection::Read(std::chrono::milliseconds limit) {
    HttpAnswer answer;
    std::string got;
    const auto until = std::chrono::steady_clock::now() + limit;
    size_t bodyStart = std::string::npos;
    size_t length = std::string::npos;
    while (_sock >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return {};
        }
        pollfd entry{_sock, POLLIN, 0};
        if (::poll(&entry, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char chunk[16384];
        const ssize_t n = ::recv(_sock, chunk, sizeof chunk, 0);
        if (n <= 0) {
            break;
        }
        got.append(chunk, static_cast<size_t>(n));
        if (bodyStart == std::string::npos) {
            const size_t end = got.find("\r\n\r\n");
            if (end != std::string::npos) {
                bodyStart = end + 4;
                const size_t field = got.find("\r\nContent-Length: ");
                if (field != std::string::npos && field < end) {
                    length = std::strtoul(got.c_str() + field + 18, nullptr, 10);
                }
            }
        }
        if (bodyStart != std::string::npos && length != std::string::npos &&
            got.size() >= bodyStart + length) {
            break;
        }
    }
    if (got.compare(0, 5, "HTTP/") != 0 || bodyStart == std::string::npos) {
        return {};
    }
    answer.status = std::atoi(got.c_str() + got.find(' ') + 1);
    answer.body = got.substr(bodyStart, length == std::string::npos ? std::string::npos : length);
    return answer;
}

bool RawConnection::ClosedWithin(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (_sock >= 0 && std::chrono::steady_clock::now() < until) {
        pollfd entry{_sock, POLLIN, 0};
        if (::poll(&entry, 1, 50) <= 0) {
            continue;
        }
        char chunk[4096];
        if (::recv(_sock, chunk, sizeof chunk, 0) <= 0) {
            return true;
        }
    }
    return false;
}

HttpAnswer Exchange(const std::string& source, int port, const std::string& request,
                    std::chrono::milliseconds limit) {
    RawConnection connection(source, port);
    if (!connection.Connected() || !connection.Send(request)) {
        return {};
    }
    return connection.Read(limit);
}

std::string Request(const std::string& method, const std::string& target, const std::string& body,
                    const std::string& extraHeaders) {
    std::string text = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders;
    if (!body.empty() || method == "PUT") {
        text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    }
    return text + "Connection: close\r\n\r\n" + body;
}

}  // namespace kolbrisk::attack
