// One HTTP answer of the services, independent of the server library that sends it.
#pragma once

#include <string>

namespace kolbrisk::services {

struct ServiceAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    int retryAfter = 0;  // seconds, sent as Retry-After when above 0

    // The store could not be reached or failed: the client may try again shortly, and a game
    // it sends again is never stored twice.
    static ServiceAnswer Unavailable(const std::string& reason) {
        return {503, reason + "\n", "text/plain; charset=utf-8", 1};
    }
};

}  // namespace kolbrisk::services
