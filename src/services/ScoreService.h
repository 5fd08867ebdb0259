// The score service: verifies a submitted game by replaying it, stores it, and answers with its
// global rank; and the web site's share links and public score pages built on the stored games.
#pragma once

#include <mutex>
#include <span>
#include <string>

#include "services/ServiceAnswer.h"
#include "services/ServiceClock.h"
#include "services/ServiceStore.h"

namespace kolbrisk::services {

class ScoreService {
public:
    static constexpr size_t SHARE_ID_LENGTH = 10;

    ScoreService(ServiceStore& store, ServiceClock now = SystemNow);

    // PUT /addscore/2/1: 200 with the global rank once the game's row is committed, 400 with the
    // reason a game is refused, 503 while the store cannot take it. A retry of a stored game
    // gets its answer again.
    ServiceAnswer Submit(std::span<const uint8_t> body);
    // PUT /share: {"url": "s/<id>"} for a stored score's share id, 404 otherwise.
    ServiceAnswer ShareLink(const std::string& shareId);
    // GET /s/<id>: the public page of a stored score.
    ServiceAnswer SharePage(const std::string& shareId);

    // Share ids are letters and digits only; anything else is no share id of ours.
    static bool IsShareId(const std::string& text);

private:
    ServiceAnswer Rank(const StoredScore& stored);

    ServiceStore& _store;
    ServiceClock _now;
    std::mutex _storing;  // a game and its retry must not both be stored
};

}  // namespace kolbrisk::services
