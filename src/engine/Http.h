// Non-blocking HTTP GET and PUT, stepped once per frame (libcurl's multi interface on the
// desktop, the browser's fetch in the web build), with
// size-capped answers, no redirects, and plain http:// only for loopback hosts. Also the
// URL-encoded form serialisation used to build query strings.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kolbrisk::engine {

// Why a request got no HTTP answer. `None` means a status and body arrived.
enum class HttpFailure {
    None,
    TimedOut,     // no complete answer within the request's time-out
    Unreachable,  // connection refused, host not found, no route
    TooLarge,     // the answer was larger than Http::MAX_RESPONSE_BYTES
    Blocked,      // the address is not allowed; no transfer was made
    Network,      // any other transport fault: dropped connection, TLS, malformed answer
    Aborted,      // the Http object was destroyed while the request was in flight
};

const char* ToString(HttpFailure failure);

// One request. The caller polls IsDone() once per frame; the result fields are final after that.
class HttpRequest {
public:
    bool IsDone() const { return _done; }
    // Done with an HTTP answer whose status is 2xx.
    bool Succeeded() const { return _done && _failure == HttpFailure::None && _status / 100 == 2; }
    HttpFailure Failure() const { return _failure; }
    // The HTTP status, 0 when no answer arrived.
    int Status() const { return _status; }
    const std::vector<uint8_t>& Bytes() const { return _body; }
    std::string Text() const { return std::string(_body.begin(), _body.end()); }
    const std::string& Url() const { return _url; }

private:
    friend class Http;
    // Ends the request with no answer.
    void Fail(HttpFailure failure) {
        _failure = failure;
        _body.clear();
        _done = true;
    }

    std::string _url;
    std::vector<uint8_t> _upload;
    size_t _uploaded = 0;
    std::vector<uint8_t> _body;
    bool _tooLarge = false;
    bool _done = false;
    HttpFailure _failure = HttpFailure::None;
    int _status = 0;
};

using HttpRequestHandle = std::shared_ptr<HttpRequest>;
using FormFields = std::vector<std::pair<std::string, std::string>>;

class Http {
public:
    static constexpr size_t MAX_RESPONSE_BYTES = 1 << 20;
    // Used when a caller sets no time-out of its own, so that no request waits forever.
    static constexpr double DEFAULT_TIMEOUT_SECONDS = 30;

    Http();
    // Aborts every transfer still in flight; their handles end as done with `Aborted`.
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    // Starts a transfer; nothing moves until Step(). A refused address gives a handle that is
    // already done with `Blocked`. A handle dropped before it is done aborts its transfer.
    HttpRequestHandle Get(std::string_view url, double timeoutSeconds = DEFAULT_TIMEOUT_SECONDS);
    HttpRequestHandle Put(std::string_view url, std::span<const uint8_t> body,
                          double timeoutSeconds = DEFAULT_TIMEOUT_SECONDS);

    // Advances every transfer as far as it can go without waiting, and finishes those that are
    // over. Called once per frame.
    void Step();

    // Transfers not yet finished.
    size_t Pending() const { return _transfers.size(); }

    // True for https:// URLs, and for http:// URLs whose host is loopback (127.0.0.0/8,
    // localhost, [::1]).
    static bool IsAllowedUrl(std::string_view url);

    // Percent-encodes every byte except the unreserved characters A-Z a-z 0-9 - . _ ~.
    static std::string PercentEncode(std::string_view text);
    // application/x-www-form-urlencoded: key=value pairs joined by "&", in the given order.
    static std::string EncodeForm(const FormFields& fields);

    // The one scheme a transfer to `url` may use: "https", "http" for a loopback host, or null
    // when the address is refused.
    static const char* AllowedScheme(std::string_view url);

private:
    struct Transfer;
    HttpRequestHandle Start(std::string_view url, bool put, std::span<const uint8_t> body,
                            double timeoutSeconds);
    // `code` is the transfer's CURLcode.
    void Finish(Transfer& transfer, int code);
    void Remove(Transfer& transfer);

    // The CURLM* (libcurl's public headers make it a void*), kept out of this header so that
    // the browser build, which has no libcurl, compiles every caller of this interface.
    void* _multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> _transfers;
};

}  // namespace kolbrisk::engine
