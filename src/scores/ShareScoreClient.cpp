// The share-link request: a PUT of the share id's ASCII bytes, answered with the page's path.
#include "scores/ShareScoreClient.h"

#include <optional>
#include <vector>

#include "engine/Http.h"
#include "engine/World.h"
#include "scores/ShareResult.h"

namespace kolbrisk::scores {

engine::Routine ShareScoreClient::Share(std::string shareId) {
    const std::vector<uint8_t> body = EncodeShareId(shareId);
    // The previous outcome is wiped before the first wait, so nobody reading the fields during a
    // request finds an old link or error.
    sending = true;
    error = false;
    shareUrl.clear();
    std::optional<ShareResult> result;
    // Without an Http the routine does not wait at all: `result` stays empty and it ends with
    // `error` set, just like a failed request.
    if (engine::Http* http = world().http) {
        engine::HttpRequestHandle request = http->Put(siteUrl + PATH, body, requestTimeoutSeconds);
        engine::WaitUntil done{[request] { return request->IsDone(); }};
        co_await done;
        if (request->Failure() == engine::HttpFailure::None) {
            result = ShareResult::FromAnswer(request->Status(), request->Text());
        }
    }
    // Nothing suspends from here on, so other routines see `sending` drop and the outcome appear
    // together.
    sending = false;
    if (result) {
        shareUrl = result->Link(siteUrl);
    } else {
        error = true;
    }
}

}  // namespace kolbrisk::scores
