/*
 * Hands a title and a text to the page's script and brings the later answer back to the caller's
 * callback. Share() files the callback under a new id, the script tries navigator.share or the
 * clipboard, and the exported C function passes id and outcome to Answered(), which looks the
 * callback up.
 */
#include "engine/web/BrowserShare.h"

#include <emscripten/emscripten.h>

#include <map>

namespace {

// clang-format off
EM_JS(void, kolbrisk_share, (int id, const char* subject, const char* text), {
    var title = UTF8ToString(subject);
    var body = UTF8ToString(text);
    function answer(ok, how) {
        // One byte more for the closing zero: "share" is 5 bytes and needs 6. The buffer can be
        // freed right after the call because Answered() works on its own std::string.
        var length = lengthBytesUTF8(how) + 1;
        var buffer = _malloc(length);
        stringToUTF8(how, buffer, length);
        _kolbrisk_share_answered(id, ok ? 1 : 0, buffer);
        _free(buffer);
    }
    function copy() {
        if (!navigator.clipboard) {
            answer(false, "clipboard");
            return;
        }
        navigator.clipboard.writeText(title + "\n" + body).then(
            function() { answer(true, "clipboard"); },
            function() { answer(false, "clipboard"); });
    }
    if (navigator.share) {
        navigator.share({title: title, text: body}).then(
            function() { answer(true, "share"); },
            function(error) {
                // A player who closes the sheet has chosen not to share; anything else falls
                // back to the clipboard.
                if (error && error.name === "AbortError") answer(false, "share"); else copy();
            });
    } else {
        copy();
    }
});
// clang-format on

std::map<int, kolbrisk::engine::BrowserShare::Done>& Pending() {
    static std::map<int, kolbrisk::engine::BrowserShare::Done> pending;
    return pending;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void kolbrisk_share_answered(int id, int shared, const char* how) {
    kolbrisk::engine::BrowserShare::Answered(id, shared != 0, how);
}

namespace kolbrisk::engine {

void BrowserShare::Share(const std::string& subject, const std::string& text, Done done) {
    static int nextId = 0;
    const int id = ++nextId;
    // Filed before the script runs: without a clipboard the answer comes back inside the next call
    // and must find its entry.
    Pending()[id] = std::move(done);
    kolbrisk_share(id, subject.c_str(), text.c_str());
}

void BrowserShare::Answered(int id, bool shared, const std::string& how) {
    auto it = Pending().find(id);
    if (it == Pending().end()) {
        return;
    }
    // Taken out first, so the callback may share again and a repeated answer finds nothing.
    Done done = std::move(it->second);
    Pending().erase(it);
    if (done) {
        done(shared, how);
    }
}

}  // namespace kolbrisk::engine
