// libcurl multi-interface transfers stepped by the frame loop. Each easy handle is given the URL
// as the CURLU that passed the address check, so curl connects to exactly the host we checked.
#include "engine/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace kolbrisk::engine {

namespace {

void InitCurlOnce() {
    // curl_global_init is not thread-safe; do it before any transfer exists.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlPtr = std::unique_ptr<CURLU, UrlDeleter>;

// The parsed URL when it may be fetched, with the one protocol the transfer may use.
struct CheckedUrl {
    UrlPtr url;
    const char* protocol = nullptr;
};

CheckedUrl CheckUrl(std::string_view text) {
    CheckedUrl checked;
    checked.protocol = Http::AllowedScheme(text);
    if (checked.protocol == nullptr) {
        return checked;
    }
    UrlPtr url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, std::string(text).c_str(), 0) != CURLUE_OK) {
        checked.protocol = nullptr;
        return checked;
    }
    checked.url = std::move(url);
    return checked;
}

HttpFailure FailureOf(CURLcode code, bool tooLarge) {
    if (tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        return HttpFailure::TooLarge;
    }
    switch (code) {
        case CURLE_OK:
            return HttpFailure::None;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpFailure::TimedOut;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpFailure::Unreachable;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return HttpFailure::Blocked;
        default:
            return HttpFailure::Network;
    }
}

}  // namespace

struct Http::Transfer {
    CURL* easy = nullptr;
    UrlPtr url;
    curl_slist* headers = nullptr;
    HttpRequestHandle request;

    ~Transfer() {
        curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    static size_t Write(char* data, size_t size, size_t count, void* user) {
        HttpRequest& request = *static_cast<Transfer*>(user)->request;
        size_t bytes = size * count;
        // A Content-Length above the cap is stopped by CURLOPT_MAXFILESIZE; an answer of unknown
        // length is only stopped here.
        if (request._body.size() + bytes > MAX_RESPONSE_BYTES) {
            request._tooLarge = true;
            return 0;
        }
        request._body.insert(request._body.end(), data, data + bytes);
        return bytes;
    }

    static size_t Read(char* buffer, size_t size, size_t count, void* user) {
        HttpRequest& request = *static_cast<Transfer*>(user)->request;
        size_t bytes = std::min(size * count, request._upload.size() - request._uploaded);
        std::memcpy(buffer, request._upload.data() + request._uploaded, bytes);
        request._uploaded += bytes;
        return bytes;
    }

    // curl rewinds the body when it resends the request on a fresh connection.
    static int Seek(void* user, curl_off_t offset, int origin) {
        HttpRequest& request = *static_cast<Transfer*>(user)->request;
        if (origin != SEEK_SET || offset < 0 ||
            static_cast<size_t>(offset) > request._upload.size()) {
            return CURL_SEEKFUNC_FAIL;
        }
        request._uploaded = static_cast<size_t>(offset);
        return CURL_SEEKFUNC_OK;
    }
};

Http::Http() {
    InitCurlOnce();
    _multi = curl_multi_init();
}

Http::~Http() {
    for (auto& transfer : _transfers) {
        curl_multi_remove_handle(_multi, transfer->easy);
        transfer->request->Fail(HttpFailure::Aborted);
    }
    _transfers.clear();
    curl_multi_cleanup(_multi);
}

HttpRequestHandle Http::Start(std::string_view url, bool put, std::span<const uint8_t> body,
                              double timeoutSeconds) {
    auto request = std::make_shared<HttpRequest>();
    request->_url = std::string(url);
    CheckedUrl checked = CheckUrl(url);
    CURL* easy = checked.url ? curl_easy_init() : nullptr;
    if (easy == nullptr) {
        request->Fail(checked.url ? HttpFailure::Network : HttpFailure::Blocked);
        return request;
    }

    auto transfer = std::make_unique<Transfer>();
    transfer->easy = easy;
    transfer->url = std::move(checked.url);
    transfer->request = request;
    request->_upload.assign(body.begin(), body.end());

    long timeoutMs = std::max(1L, std::lround(timeoutSeconds * 1000));
    curl_easy_setopt(easy, CURLOPT_CURLU, transfer->url.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, checked.protocol);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MAX_RESPONSE_BYTES));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    if (std::strcmp(checked.protocol, "http") == 0) {
        // Loopback traffic must never leave the machine through a configured proxy.
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
    }
    if (put) {
        curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, &Transfer::Read);
        curl_easy_setopt(easy, CURLOPT_READDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_SEEKFUNCTION, &Transfer::Seek);
        curl_easy_setopt(easy, CURLOPT_SEEKDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE,
                         static_cast<curl_off_t>(request->_upload.size()));
        // The body goes at once; a wait for "100 Continue" would only cost a round trip.
        transfer->headers = curl_slist_append(nullptr, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    }

    if (curl_multi_add_handle(_multi, easy) != CURLM_OK) {
        request->Fail(HttpFailure::Network);
        return request;
    }
    _transfers.push_back(std::move(transfer));
    return request;
}

void Http::Step() {
    // Nobody can read the answer of a dropped handle any more: stop its transfer.
    for (size_t i = _transfers.size(); i-- > 0;) {
        if (_transfers[i]->request.use_count() == 1) {
            Remove(*_transfers[i]);
        }
    }
    if (_transfers.empty()) {
        return;
    }

    int running = 0;
    curl_multi_perform(_multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(_multi, &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        Finish(*transfer, message->data.result);
    }
}

void Http::Finish(Transfer& transfer, int code) {
    HttpRequest& request = *transfer.request;
    request._failure = FailureOf(static_cast<CURLcode>(code), request._tooLarge);
    if (request._failure == HttpFailure::None) {
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        request._status = static_cast<int>(status);
    } else {
        // A cut-off answer must not pass for a whole one.
        request._body.clear();
    }
    request._upload.clear();
    request._done = true;
    Remove(transfer);
}

void Http::Remove(Transfer& transfer) {
    curl_multi_remove_handle(_multi, transfer.easy);
    auto it = std::find_if(_transfers.begin(), _transfers.end(),
                           [&](const auto& owned) { return owned.get() == &transfer; });
    _transfers.erase(it);
}

}  // namespace kolbrisk::engine
