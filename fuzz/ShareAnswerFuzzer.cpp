// The web site's answer to a share-link request: read it, and build the link it gives.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "scores/ShareResult.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto result = kolbrisk::scores::ShareResult::FromAnswer(200, text)) {
        if (result->url.empty() ||
            result->Link("https://site.invalid").size() <= result->url.size()) {
            std::abort();  // an answer taken without a usable link
        }
    }
    return 0;
}
