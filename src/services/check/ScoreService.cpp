#include "services/check/ScoreService.h"

#include <algorithm>
#include <exception>

#include "engine/Log.h"
#include "protocol/IntegrityTag.h"
#include "protocol/ShareId.h"
#include "services/ranks/GlobalRankAnswer.h"
#include "services/site/RandomText.h"
#include "services/check/ScoreDigest.h"
#include "services/site/SharePictures.h"
#include "services/store/StoreFeed.h"
#include "services/site/WebPages.h"

namespace kolbrisk::services {

namespace {

constexpr const char* JSON_TYPE = "application/json";

std::string NewShareId() {
    return RandomText("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                      ScoreService::SHARE_ID_LENGTH);
}

ServiceAnswer Error(int status, std::string reason) {
    return {status, std::move(reason) + "\n"};
}

// A check whose own fault comes back as a verdict of its own, so that the service logs it and
// answers 500 while its thread goes on serving.
CheckPool::Check Guarded(CheckPool::Check check) {
    return [check = std::move(check)](std::span<const uint8_t> body) {
        try {
            return check(body);
        } catch (const std::exception& fault) {
            Verdict verdict;
            verdict.fault = fault.what();
            return verdict;
        }
    };
}

// The answer to a check that failed by the service's own fault; the client may send again.
ServiceAnswer CheckFailed(const Verdict& verdict) {
    engine::Log("Score check failed: " + *verdict.fault);
    return Error(500, "the game could not be checked");
}

ServiceAnswer Busy() {
    ServiceAnswer answer = Error(503, "busy, send again later");
    answer.retryAfter = ScoreService::RETRY_AFTER_SECONDS;
    return answer;
}

// Refusals that follow from the seed and moves alone, whatever else the body says: an illegal
// move, or legal moves (with every turn's score right) that do not end the game.
bool DecidedByMoves(const std::string& reason) {
    const std::string wrongScore = ": wrong score";
    const bool wrongTurn = reason.size() > wrongScore.size() &&
                           reason.compare(reason.size() - wrongScore.size(), wrongScore.size(),
                                          wrongScore) == 0;
    return reason == "game not over" || (reason.rfind("move ", 0) == 0 && !wrongTurn);
}

// What a replay's verdict answers when the game is not to be stored: busy (no verdict), a fault
// in the check, or the refusal's reason; none for an accepted game.
std::optional<ServiceAnswer> Refused(const std::optional<Verdict>& verdict) {
    if (!verdict) {
        return Busy();
    }
    if (verdict->fault) {
        return CheckFailed(*verdict);
    }
    if (!verdict->accepted) {
        return Error(400, verdict->reason);
    }
    return std::nullopt;
}

}  // namespace

ScoreService::ScoreService(ServiceStore& store, ScoreServiceOptions options, ServiceClock now,
                           CheckPool::Check check)
    : _store(store),
      _now(std::move(now)),
      _checks(options.checks, Guarded(std::move(check))),
      _ranks(std::vector<int32_t>(GlobalRankAnswer::SCORE_RANGES.begin(),
                                  GlobalRankAnswer::SCORE_RANGES.end())),
      _refused(options.refusedCapacity, options.refusedLifetime),
      _daily(options.daily),
      _budget(options.budget),
      _publicOrigin(std::move(options.publicOrigin)) {}

bool ScoreService::IsShareId(const std::string& text) {
    return protocol::IsShareId(text);
}

ServiceAnswer ScoreService::Submit(std::span<const uint8_t> body, const std::string& client) {
    const Verdict read = SubmissionVerifier::Read(body);
    if (!read.accepted) {
        return Error(400, read.reason);
    }
    const protocol::ScoreSubmission& s = read.submission;
    const std::vector<uint8_t> digest = ScoreDigest(s.seed, s.turns);
    const std::vector<uint8_t> exact = BodyDigest(body);
    if (digest.empty() || exact.empty()) {
        return Error(500, "the game could not be read");
    }
    const int64_t now = _now();
    std::optional<std::string> refused = _refused.Find(digest, now);
    if (!refused) {
        refused = _refused.Find(exact, now);
    }
    if (refused) {
        return Error(400, *refused);
    }
    if (const std::optional<StoredScore> stored = _store.FindByDigest(digest)) {
        return AgainstStored(s, *stored, body, client);
    }
    // Only a game the store does not hold yet takes from the client's budget, and one that
    // then is not stored gives it back: a resent game never counts twice.
    if (_budget && !_budget->TakeGame(client)) {
        ServiceAnswer answer = Error(429, "too many games from this address today");
        answer.retryAfter = static_cast<int>(_budget->SecondsToNextDay());
        return answer;
    }
    ServiceAnswer answer = CheckAndStore(body, exact, digest, client);
    if (_budget && answer.status != 200) {
        _budget->ReturnGame(client);
    }
    return answer;
}

ServiceAnswer ScoreService::CheckAndStore(std::span<const uint8_t> body,
                                          const std::vector<uint8_t>& exact,
                                          const std::vector<uint8_t>& digest,
                                          const std::string& client) {
    const std::optional<Verdict> verdict = _checks.Run(client, body);
    if (std::optional<ServiceAnswer> refused = Refused(verdict)) {
        if (verdict && !verdict->fault) {
            RememberRefusal(*verdict, exact, digest);
        }
        return *refused;
    }
    return Store(*verdict, body, digest, client);
}

void ScoreService::RememberRefusal(const Verdict& verdict, std::span<const uint8_t> exact,
                                   const std::vector<uint8_t>& digest) {
    const int64_t now = _now();
    // A replay is a pure function of the body, so the same bytes always get the same verdict.
    _refused.Remember(exact, verdict.reason, now);
    if (DecidedByMoves(verdict.reason)) {
        _refused.Remember(digest, verdict.reason, now);
    }
}

ServiceAnswer ScoreService::Store(const Verdict& verdict, std::span<const uint8_t> body,
                                  const std::vector<uint8_t>& digest, const std::string& client) {
    const protocol::ScoreSubmission& s = verdict.submission;
    StoredScore stored;
    stored.digest = digest;
    stored.createdAt = _now();
    stored.score = s.score;
    stored.maxNumber = verdict.maxNumber;
    stored.seed = s.seed;
    stored.gameNumber = s.gameNumber;
    stored.moves = static_cast<int32_t>(s.turns.size());
    stored.checkScore = verdict.checkScore;
    stored.checkMaxNumber = verdict.checkMaxNumber;
    stored.body.assign(body.begin(), body.end());
    // A share id already taken (vanishingly rare) just draws again; a digest taken meanwhile is
    // the same game stored by another request, answered as such.
    for (int attempt = 0; attempt < 3; ++attempt) {
        stored.shareId = NewShareId();
        if (_store.AddScore(stored)) {
            return Rank(stored);
        }
        // Another instance on the same database may have stored this game a moment ago (or
        // our own commit went through and only its answer was lost): that row is the answer.
        if (const std::optional<StoredScore> earlier = _store.FindByDigest(digest)) {
            return AgainstStored(s, *earlier, body, client);
        }
    }
    return ServiceAnswer::Unavailable("the game could not be stored");
}

ServiceAnswer ScoreService::AgainstStored(const protocol::ScoreSubmission& s,
                                          const StoredScore& stored, std::span<const uint8_t> body,
                                          const std::string& client) {
    const std::optional<protocol::ScoreSubmission> kept =
        protocol::ScoreSubmission::ReadBody(stored.body);
    if (!kept || kept->turns.size() != s.turns.size()) {
        return Error(500, "the stored game could not be read");
    }
    // The same reasons, in the same order, as a replay would give.
    for (size_t k = 0; k < s.turns.size(); ++k) {
        if (s.turns[k].Score != kept->turns[k].Score) {
            return Error(400, "move " + std::to_string(k) + ": wrong score");
        }
    }
    if (s.score != stored.score) {
        return Error(400, "wrong final score");
    }
    if ((stored.maxNumber & 0xFF) != s.maxNumber) {
        return Error(400, "wrong highest number");
    }
    const bool resumed =
        s.random2 == protocol::ComputeIntegrityTag(s.random1, stored.score, stored.maxNumber);
    if (!resumed) {
        if (stored.checkScore && stored.checkMaxNumber) {
            if (s.random2 != protocol::ComputeIntegrityTag(s.random1, *stored.checkScore,
                                                           *stored.checkMaxNumber)) {
                return Error(400, "bad integrity tag");
            }
        } else {
            // Stored before check values were kept: only a replay knows them.
            if (std::optional<ServiceAnswer> refused = Refused(_checks.Run(client, body))) {
                return *refused;
            }
        }
    }
    return Rank(stored);
}

bool ScoreService::CatchUp() {
    // One read of the new rows feeds both views; each skips what it holds already.
    return _catchingUp.Run([this] {
        return ReadNewRows(
            _store,
            [this] {
                return _daily ? std::min(_ranks.LastId(), _daily->LastId()) : _ranks.LastId();
            },
            [this](std::span<const RankRow> rows) {
                _ranks.Add(rows);
                if (_daily) {
                    _daily->Add(rows);
                }
            });
    });
}

ServiceAnswer ScoreService::Rank(const StoredScore& stored) {
    if (!CatchUp()) {
        return ServiceAnswer::Unavailable("the rank could not be read");
    }
    nlohmann::json answer = GlobalRankAnswer::Build(_ranks, stored.score, stored.shareId, _now());
    if (const std::optional<DailyStanding> standing =
            _daily ? _daily->Standing(stored.seed, stored.score) : std::nullopt) {
        answer["daily"] = {{"day", standing->day},
                           {"position", standing->position},
                           {"count", standing->count}};
    }
    return {200, answer.dump(), JSON_TYPE};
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
    if (!CatchUp()) {
        return ServiceAnswer::Unavailable("the score could not be read");
    }
    // The rank as it stood when the game was played.
    const PeriodCounts counts =
        _ranks.Summarize(stored->createdAt - GlobalRankAnswer::DAY, stored->createdAt,
                         stored->score)
            .counts;
    ScorePageData data{stored->score,      stored->maxNumber,
                       stored->createdAt,  GlobalRankAnswer::HigherThanPercent(counts),
                       counts.total,       stored->shareId,
                       stored->moves,      {}};
    if (!_publicOrigin.empty()) {
        data.imageUrl = _publicOrigin + SharePictures::PathOf(stored->shareId);
    }
    return {200, WebPages::ScorePage(data), "text/html; charset=utf-8"};
}

}  // namespace kolbrisk::services
