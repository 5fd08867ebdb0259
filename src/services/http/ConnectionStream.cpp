#include "services/http/ConnectionStream.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

namespace kolbrisk::services {

namespace {

constexpr size_t RECEIVE_CHUNK = 16 * 1024;
constexpr auto STOP_CHECK = std::chrono::milliseconds(100);

int MillisecondsUntil(ConnectionStream::Clock::time_point by) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        by - ConnectionStream::Clock::now());
    return static_cast<int>(std::clamp<int64_t>(left.count(), 0, 60'000));
}

bool Wait(int sock, short events, ConnectionStream::Clock::time_point by) {
    for (;;) {
        pollfd entry{sock, events, 0};
        const int ready = ::poll(&entry, 1, MillisecondsUntil(by));
        if (ready >= 0 || errno != EINTR) {
            return ready > 0;
        }
    }
}

// Appends what the socket has to `buffer`, waiting no later than `by`: 1 when bytes came, 0 at
// the client's end or an error, -1 when the time ran out.
int Receive(int sock, std::string& buffer, ConnectionStream::Clock::time_point by) {
    for (;;) {
        if (!Wait(sock, POLLIN, by)) {
            return -1;
        }
        char chunk[RECEIVE_CHUNK];
        const ssize_t got = ::recv(sock, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got > 0) {
            buffer.append(chunk, static_cast<size_t>(got));
            return 1;
        }
        // Readiness can be reported for bytes that are then not there.
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            continue;
        }
        return 0;
    }
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                              text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

// The end of the head (one past its blank line) within `text` from `from`, or npos. A bare LF
// ends a line as well as CRLF, as the library reads them.
size_t HeadEnd(std::string_view text, size_t from) {
    for (size_t i = text.find('\n', from); i != std::string_view::npos; i = text.find('\n', i + 1)) {
        if (i + 1 < text.size() && text[i + 1] == '\n') {
            return i + 2;
        }
        if (i + 2 < text.size() && text[i + 1] == '\r' && text[i + 2] == '\n') {
            return i + 3;
        }
    }
    return std::string_view::npos;
}

std::optional<size_t> PlainNumber(std::string_view text) {
    if (text.empty() || text.size() > 18) {
        return std::nullopt;
    }
    size_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<size_t>(c - '0');
    }
    return value;
}

}  // namespace

ConnectionStream::Head ConnectionStream::ReadHead(Clock::duration idle, Clock::duration deadline,
                                                  size_t maxHead, size_t maxBody,
                                                  const std::function<bool()>& stopping) {
    _buffer.erase(0, _offset);
    _offset = 0;
    _allowed = 0;
    _endpoint.clear();
    _realIp.clear();
    const Clock::time_point idleBy = Clock::now() + idle;
    std::optional<Clock::time_point> headBy;
    size_t scanned = 0;
    for (;;) {
        // Blank lines between requests are allowed and ignored.
        const size_t start = _buffer.find_first_not_of("\r\n");
        _buffer.erase(0, std::min(start, _buffer.size()));
        if (!_buffer.empty() && !headBy) {
            headBy = Clock::now() + deadline;
        }
        const size_t end = HeadEnd(_buffer, scanned > 2 ? scanned - 2 : 0);
        if (end != std::string::npos && end <= maxHead) {
            _readBy = *headBy;
            return CheckHead(end, maxBody);
        }
        if (end != std::string::npos || _buffer.size() > maxHead) {
            return Head::TooLarge;
        }
        scanned = _buffer.size();
        // An idle connection is watched in short slices, so that stopping the server never
        // waits for its idle time.
        const Clock::time_point by =
            headBy ? *headBy : std::min(idleBy, Clock::now() + STOP_CHECK);
        const int got = Receive(_sock, _buffer, by);
        if (got < 0 && !headBy && Clock::now() < idleBy && !stopping()) {
            continue;
        }
        if (got < 0) {
            return headBy ? Head::TimedOut : Head::Closed;
        }
        if (got == 0) {
            return Head::Closed;
        }
    }
}

ConnectionStream::Head ConnectionStream::CheckHead(size_t headEnd, size_t maxBody) {
    const std::string_view head(_buffer.data(), headEnd);
    std::string kept;
    kept.reserve(headEnd);
    std::optional<size_t> length;
    size_t lineStart = 0;
    bool first = true;
    while (lineStart < headEnd) {
        const size_t lineEnd = head.find('\n', lineStart) + 1;
        const std::string_view line = head.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd;
        const size_t colon = line.find(':');
        if (first) {
            first = false;
            const std::string_view request = Trim(line);
            const size_t method = request.find(' ');
            const size_t pathEnd = request.find_first_of(" ?", method + 1);
            _endpoint = method == std::string_view::npos
                            ? std::string()
                            : std::string(request.substr(0, pathEnd));
            _realIp.clear();
            kept.append(line);
            continue;
        }
        if (colon == std::string_view::npos) {
            kept.append(line);
            continue;
        }
        const std::string name = Lower(Trim(line.substr(0, colon)));
        const std::string_view value = Trim(line.substr(colon + 1));
        if (name == "x-real-ip") {
            _realIp = std::string(value);
        }
        if (name == "transfer-encoding") {
            return Head::Chunked;
        }
        if (name == "content-length") {
            const std::optional<size_t> n = PlainNumber(value);
            if (!n || (length && *length != *n)) {
                return Head::BadLength;
            }
            length = n;
        }
        // No endpoint answers part of a file: a Range is ignored and the whole answer sent,
        // so that no request can make the library build many copies of one file.
        if (name == "range" || name == "if-range") {
            continue;
        }
        kept.append(line);
    }
    if (length.value_or(0) > maxBody) {
        return Head::BodyTooLarge;
    }
    _allowed = kept.size() + length.value_or(0);
    _buffer.replace(0, headEnd, kept);
    return Head::Ready;
}

void ConnectionStream::Refuse(int status, const std::string& reason,
                              const std::string& extraHeaders) {
    const std::string body = reason + "\n";
    const std::string answer = "HTTP/1.1 " + std::to_string(status) + " " + reason +
                               "\r\nContent-Type: text/plain\r\nContent-Length: " +
                               std::to_string(body.size()) + "\r\n" + extraHeaders +
                               "Connection: close\r\n\r\n" + body;
    StartAnswer(std::chrono::seconds(2));
    write(answer.data(), answer.size());
}

bool ConnectionStream::is_readable() const {
    return _offset < _buffer.size() || Wait(_sock, POLLIN, _readBy);
}

bool ConnectionStream::is_writable() const {
    return Wait(_sock, POLLOUT, _writeBy);
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    if (_allowed == 0 || size == 0) {
        return 0;
    }
    if (_offset == _buffer.size()) {
        _buffer.clear();
        _offset = 0;
        if (Receive(_sock, _buffer, _readBy) <= 0) {
            return -1;
        }
    }
    const size_t n = std::min({size, _allowed, _buffer.size() - _offset});
    std::memcpy(ptr, _buffer.data() + _offset, n);
    _offset += n;
    _allowed -= n;
    return static_cast<ssize_t>(n);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    size_t sent = 0;
    while (sent < size) {
        if (!Wait(_sock, POLLOUT, _writeBy)) {
            return -1;
        }
        const ssize_t n = ::send(_sock, ptr + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            continue;
        }
        if (n <= 0) {
            return -1;
        }
        sent += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(sent);
}

namespace {

void Address(int sock, bool peer, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    auto* raw = reinterpret_cast<sockaddr*>(&address);
    if ((peer ? ::getpeername(sock, raw, &length) : ::getsockname(sock, raw, &length)) != 0) {
        return;
    }
    char host[NI_MAXHOST];
    char service[NI_MAXSERV];
    if (::getnameinfo(raw, length, host, sizeof host, service, sizeof service,
                      NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        ip = host;
        port = std::atoi(service);
    }
}

}  // namespace

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    Address(_sock, true, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    Address(_sock, false, ip, port);
}

}  // namespace kolbrisk::services
