// Reading the share-link answer and building the link request's body.
#include "scores/ShareResult.h"

#include "engine/JsonReader.h"

namespace kolbrisk::scores {

std::optional<ShareResult> ShareResult::FromAnswer(int status, std::string_view body) {
    if (status != 200) {
        return std::nullopt;
    }
    std::optional<nlohmann::json> answer = engine::ParseJson(body, 16);
    ShareResult result;
    if (!answer || !answer->is_object() || !engine::ReadField(*answer, "url", result.url) ||
        result.url.empty()) {
        return std::nullopt;
    }
    return result;
}

std::string ShareResult::Link(std::string_view siteBaseUrl) const {
    std::string link(siteBaseUrl);
    link += '/';
    link += url;
    return link;
}

std::vector<uint8_t> EncodeShareId(std::string_view shareId) {
    std::vector<uint8_t> bytes;
    bytes.reserve(shareId.size());
    for (char c : shareId) {
        auto byte = static_cast<uint8_t>(c);
        if (byte < 0x80) {
            bytes.push_back(byte);
        } else if ((byte & 0xC0) != 0x80) {
            // One "?" per character: a UTF-8 lead byte stands for it, continuation bytes are
            // dropped.
            bytes.push_back('?');
        }
    }
    return bytes;
}

}  // namespace kolbrisk::scores
