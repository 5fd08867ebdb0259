#include "services/ScoreService.h"

#include "scores/ScoresClientUtils.h"
#include "services/GlobalRankAnswer.h"
#include "services/RandomText.h"
#include "services/SubmissionVerifier.h"
#include "services/WebPages.h"

namespace kolbrisk::services {

namespace {

constexpr const char* JSON_TYPE = "application/json";

std::string NewShareId() {
    return RandomText("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                      ScoreService::SHARE_ID_LENGTH);
}

// What a client's retry of one game repeats: the key, the seed and the moves.
std::vector<uint8_t> Identity(const scores::ScoreSubmission& s) {
    std::vector<uint8_t> identity(s.random1.begin(), s.random1.end());
    const auto seed = scores::ScoresClientUtils::Int32ToBytesBE(s.seed);
    identity.insert(identity.end(), seed.begin(), seed.end());
    for (const game::TurnData& turn : s.turns) {
        identity.push_back(turn.Tile1Idx);
        identity.push_back(turn.Tile2Idx);
    }
    return identity;
}

ServiceAnswer Error(int status, std::string reason) {
    return {status, std::move(reason) + "\n"};
}

}  // namespace

ScoreService::ScoreService(ServiceStore& store, ServiceClock now)
    : _store(store), _now(std::move(now)) {}

bool ScoreService::IsShareId(const std::string& text) {
    if (text.empty() || text.size() > 64) {
        return false;
    }
    for (const char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!ok) {
            return false;
        }
    }
    return true;
}

ServiceAnswer ScoreService::Submit(std::span<const uint8_t> body) {
    Verdict verdict = SubmissionVerifier::Verify(body);
    if (!verdict.accepted) {
        return Error(400, verdict.reason);
    }
    const scores::ScoreSubmission& s = verdict.submission;
    StoredScore stored;
    stored.identity = Identity(s);

    std::lock_guard lock(_storing);
    const std::optional<StoredScore> earlier = _store.FindByIdentity(stored.identity);
    if (earlier) {
        return Rank(*earlier);
    }
    stored.createdAt = _now();
    stored.score = s.score;
    stored.maxNumber = verdict.maxNumber;
    stored.seed = s.seed;
    stored.gameNumber = s.gameNumber;
    stored.moves = static_cast<int32_t>(s.turns.size());
    stored.body.assign(body.begin(), body.end());
    // A share id already taken (vanishingly rare) just draws again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        stored.shareId = NewShareId();
        if (_store.AddScore(stored)) {
            return Rank(stored);
        }
        // Another instance on the same database may have stored this game a moment ago (or
        // our own commit went through and only its answer was lost): that row is the answer.
        if (const std::optional<StoredScore> other = _store.FindByIdentity(stored.identity)) {
            return Rank(*other);
        }
    }
    return ServiceAnswer::Unavailable("the game could not be stored");
}

ServiceAnswer ScoreService::Rank(const StoredScore& stored) {
    const std::optional<nlohmann::json> answer =
        GlobalRankAnswer::Build(_store, stored.score, stored.shareId, _now());
    if (!answer) {
        return ServiceAnswer::Unavailable("the rank could not be read");
    }
    return {200, answer->dump(), JSON_TYPE};
}

ServiceAnswer ScoreService::ShareLink(const std::string& shareId) {
    if (!IsShareId(shareId)) {
        return Error(404, "unknown share id");
    }
    const std::optional<StoredScore> stored = _store.FindByShareId(shareId);
    if (!stored) {
        return Error(404, "unknown share id");
    }
    return {200, nlohmann::json{{"url", "s/" + shareId}}.dump(), JSON_TYPE};
}

ServiceAnswer ScoreService::SharePage(const std::string& shareId) {
    const std::optional<StoredScore> stored =
        IsShareId(shareId) ? _store.FindByShareId(shareId) : std::nullopt;
    if (!stored) {
        return {404, "<!DOCTYPE html>\n<title>Not found</title>\n<p>No such score.</p>\n",
                "text/html; charset=utf-8"};
    }
    // The rank as it stood when the game was played.
    const std::optional<PeriodCounts> counts =
        _store.Compare(stored->createdAt - GlobalRankAnswer::DAY, stored->createdAt, stored->score);
    if (!counts) {
        return ServiceAnswer::Unavailable("the score could not be read");
    }
    ScorePageData data{stored->score, stored->maxNumber, stored->createdAt,
                       GlobalRankAnswer::HigherThanPercent(*counts), counts->total};
    return {200, WebPages::ScorePage(data), "text/html; charset=utf-8"};
}

}  // namespace kolbrisk::services
