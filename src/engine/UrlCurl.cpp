// URL parts as libcurl reads them: the desktop's transfers connect through the same parser.
#include <curl/curl.h>

#include <memory>

#include "engine/Url.h"

namespace kolbrisk::engine {

namespace {

// Lets unique_ptr release the handle on each return path of Parse.
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

std::optional<std::string> Part(CURLU* url, CURLUPart part) {
    char* value = nullptr;
    // A part the URL lacks comes back as an error code, which becomes nullopt here.
    if (curl_url_get(url, part, &value, 0) != CURLUE_OK || value == nullptr) {
        return std::nullopt;
    }
    // Copied first, because libcurl allocated the text and it must go back through curl_free.
    std::string result(value);
    curl_free(value);
    return result;
}

}  // namespace

std::optional<UrlParts> UrlParts::Parse(std::string_view text) {
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    // With flags 0 libcurl does not guess a scheme, so text without one is refused. The copy
    // supplies the terminating zero that a string_view need not have.
    if (!url || curl_url_set(url.get(), CURLUPART_URL, std::string(text).c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    UrlParts parts;
    parts.scheme = Part(url.get(), CURLUPART_SCHEME).value_or("");
    parts.host = Part(url.get(), CURLUPART_HOST).value_or("");
    parts.hasCredentials = Part(url.get(), CURLUPART_USER) || Part(url.get(), CURLUPART_PASSWORD);
    parts.hasQuery = Part(url.get(), CURLUPART_QUERY).has_value();
    parts.hasFragment = Part(url.get(), CURLUPART_FRAGMENT).has_value();
    return parts;
}

}  // namespace kolbrisk::engine
