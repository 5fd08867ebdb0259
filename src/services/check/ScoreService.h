// The score service: verifies a submitted game by replaying it, stores it, and answers with its
// global rank; and the web site's share links and public score pages built on the stored games.
// A game is known by its seed and moves: one already stored or refused costs no replay.
#pragma once

#include <span>
#include <string>

#include "services/ranks/CatchUpGate.h"
#include "services/check/CheckPool.h"
#include "services/http/ClientBudget.h"
#include "services/daily/DailyTable.h"
#include "services/ranks/RankIndex.h"
#include "services/check/RefusedGames.h"
#include "services/http/ServiceAnswer.h"
#include "services/operations/ServiceClock.h"
#include "services/store/ServiceStore.h"

namespace kolbrisk::services {

struct ScoreServiceOptions {
    CheckPoolOptions checks;
    size_t refusedCapacity = 100000;     // refused games remembered, under 200 bytes each
    int64_t refusedLifetime = 60 * 60;   // seconds a refused game is remembered
    // The daily games' table, which adds a daily game's position to its answer; none leaves it out.
    DailyTable* daily = nullptr;
    // Each client's daily budget of stored games; none leaves them unbounded.
    ClientBudget* budget = nullptr;
    // Where the public reaches the site, "https://kolbrisk.example", for the absolute addresses
    // a link preview needs; never taken from a request, whose Host anyone writes. Empty: the
    // score page names no picture for previews.
    std::string publicOrigin;
};

class ScoreService {
public:
    static constexpr size_t SHARE_ID_LENGTH = 10;
    // What a client told that the service is busy waits before it sends again.
    static constexpr int RETRY_AFTER_SECONDS = 1;

    ScoreService(ServiceStore& store, ScoreServiceOptions options = {},
                 ServiceClock now = SystemNow, CheckPool::Check check = SubmissionVerifier::Verify);

    // PUT /addscore/2/1 from `client` (its address): 200 with the global rank (and, for a daily
    // game, "daily": its day, position and the day's count of games) once the game's row is
    // committed, 400 with the reason a game is refused, 503 with Retry-After when the client's
    // share of the checks or the queue is full or the store cannot take the game, 429 with
    // Retry-After (the next midnight UTC) once the client's games for the day are spent. The same game
    // again, under any key, gets the stored game's answer when everything it claims agrees with
    // it.
    ServiceAnswer Submit(std::span<const uint8_t> body, const std::string& client = "");
    // PUT /share: {"url": "s/<id>"} for a stored score's share id, 404 otherwise.
    ServiceAnswer ShareLink(const std::string& shareId);
    // GET /s/<id>: the public page of a stored score.
    ServiceAnswer SharePage(const std::string& shareId);

    // Share ids are letters and digits only; anything else is no share id of ours.
    static bool IsShareId(const std::string& text);

    const CheckPool& Checks() const { return _checks; }

private:
    // A game the store does not hold: replayed, then stored or refused.
    ServiceAnswer CheckAndStore(std::span<const uint8_t> body, const std::vector<uint8_t>& exact,
                                const std::vector<uint8_t>& digest, const std::string& client);
    ServiceAnswer Store(const Verdict& verdict, std::span<const uint8_t> body,
                        const std::vector<uint8_t>& digest, const std::string& client);
    // The answer to a game whose digest is stored: its rank when the submission agrees with it.
    ServiceAnswer AgainstStored(const protocol::ScoreSubmission& s, const StoredScore& stored,
                                std::span<const uint8_t> body, const std::string& client);
    void RememberRefusal(const Verdict& verdict, std::span<const uint8_t> exact,
                         const std::vector<uint8_t>& digest);
    ServiceAnswer Rank(const StoredScore& stored);
    // The rank index and the daily table brought up to every row committed before the call.
    bool CatchUp();

    ServiceStore& _store;
    ServiceClock _now;
    CheckPool _checks;
    RankIndex _ranks;
    RefusedGames _refused;
    DailyTable* _daily;
    ClientBudget* _budget;
    std::string _publicOrigin;
    CatchUpGate _catchingUp;
};

}  // namespace kolbrisk::services
