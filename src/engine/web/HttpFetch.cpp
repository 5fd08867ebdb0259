// HTTP in the browser: each request is one emscripten fetch (an XMLHttpRequest underneath),
// answered between frames and handed to its caller at the next Step(), as the desktop's are.
// A fetch still in flight is never closed: this emscripten closes the C side only and its request
// would still write into the freed record when it ends. A dropped request is left to run out
// instead, and its answer thrown away.
#include <emscripten/fetch.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Http.h"

namespace kolbrisk::engine {

struct Http::Transfer {
    HttpRequestHandle request;
    double startedMs = 0;
    double endedMs = 0;  // when the browser ended it, which may be long before the next Step()
    double timeoutMs = 0;
    bool answered = false;   // the browser is done with it; `status` and `body` hold the result
    bool abandoned = false;  // nobody waits for it: it deletes itself when the browser is done
    int status = 0;
    bool tooLarge = false;
    std::vector<uint8_t> body;

    static void Done(emscripten_fetch_t* fetch) {
        auto* transfer = static_cast<Transfer*>(fetch->userData);
        if (transfer->abandoned) {
            emscripten_fetch_close(fetch);
            delete transfer;
            return;
        }
        transfer->endedMs = emscripten_get_now();
        transfer->status = fetch->status;
        if (fetch->numBytes > MAX_RESPONSE_BYTES) {
            transfer->tooLarge = true;
        } else if (fetch->data != nullptr) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(fetch->data);
            transfer->body.assign(bytes, bytes + fetch->numBytes);
        }
        transfer->answered = true;
        emscripten_fetch_close(fetch);
    }
};

Http::Http() = default;

Http::~Http() {
    while (!_transfers.empty()) {
        Transfer& transfer = *_transfers.back();
        transfer.request->Fail(HttpFailure::Aborted);
        Remove(transfer);
    }
}

HttpRequestHandle Http::Start(std::string_view url, bool put, std::span<const uint8_t> body,
                              double timeoutSeconds) {
    auto request = std::make_shared<HttpRequest>();
    request->_url = std::string(url);
    if (AllowedScheme(url) == nullptr) {
        request->Fail(HttpFailure::Blocked);
        return request;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->startedMs = emscripten_get_now();
    transfer->timeoutMs = static_cast<double>(std::max(1L, std::lround(timeoutSeconds * 1000)));

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, put ? "PUT" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<uint32_t>(transfer->timeoutMs);
    attr.userData = transfer.get();
    attr.onsuccess = &Transfer::Done;
    attr.onerror = &Transfer::Done;
    // The browser copies the body when the request starts, inside emscripten_fetch.
    attr.requestData = reinterpret_cast<const char*>(body.data());
    attr.requestDataSize = body.size();
    if (emscripten_fetch(&attr, request->_url.c_str()) == nullptr) {
        request->Fail(HttpFailure::Network);
        return request;
    }
    _transfers.push_back(std::move(transfer));
    return request;
}

void Http::Step() {
    for (size_t i = _transfers.size(); i-- > 0;) {
        Transfer& transfer = *_transfers[i];
        if (transfer.answered) {
            Finish(transfer, 0);
        } else if (transfer.request.use_count() == 1) {
            // Nobody can read the answer of a dropped handle any more.
            Remove(transfer);
        }
    }
}

void Http::Finish(Transfer& transfer, int) {
    HttpRequest& request = *transfer.request;
    if (transfer.tooLarge) {
        request._failure = HttpFailure::TooLarge;
    } else if (transfer.status == 0) {
        // The browser gives no reason; a request that ran its whole time has timed out. Timed by
        // the browser's own end of it: a late frame must not turn a refusal into a time-out.
        const double elapsed = transfer.endedMs - transfer.startedMs;
        request._failure =
            elapsed + 50 >= transfer.timeoutMs ? HttpFailure::TimedOut : HttpFailure::Unreachable;
    } else {
        request._failure = HttpFailure::None;
        request._status = transfer.status;
        request._body = std::move(transfer.body);
    }
    request._done = true;
    Remove(transfer);
}

void Http::Remove(Transfer& transfer) {
    auto it = std::find_if(_transfers.begin(), _transfers.end(),
                           [&](const auto& owned) { return owned.get() == &transfer; });
    if (!transfer.answered) {
        // The browser still holds it: it goes when its fetch ends.
        transfer.abandoned = true;
        transfer.request.reset();
        it->release();
    }
    _transfers.erase(it);
}

}  // namespace kolbrisk::engine
