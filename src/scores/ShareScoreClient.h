// The share-link request of the game scene: asks the game's web site for the public link of a
// submitted score, identified by its share id. The sharer awaits Share() and then reads
// `error` and `shareUrl`.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace kolbrisk::scores {

class ShareScoreClient : public engine::Component {
public:
    static constexpr const char* PATH = "/share";

    // Scene settings: the web site's base address (no trailing "/") and the request's time-out.
    std::string siteUrl;
    double requestTimeoutSeconds = 5;

    bool sending = false;  // a request is under way
    bool error = false;    // the last request failed
    std::string shareUrl;  // the link of the last successful request, empty otherwise

    // One link request. A failed request, an error status, the time-out and an answer without
    // a non-empty "url" all end with `error` set.
    engine::Routine Share(std::string shareId);
};

}  // namespace kolbrisk::scores
