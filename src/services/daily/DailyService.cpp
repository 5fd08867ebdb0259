#include "services/daily/DailyService.h"

#include <nlohmann/json.hpp>

#include "protocol/ScoreSubmission.h"
#include "services/check/ScoreService.h"

namespace kolbrisk::services {

namespace {

constexpr const char* JSON_TYPE = "application/json";

ServiceAnswer Error(int status, std::string reason) { return {status, std::move(reason) + "\n"}; }

}  // namespace

DailyService::DailyService(ServiceStore& store, DailySeed seed, DailyTable& table,
                           ServiceClock now)
    : _store(store), _seed(std::move(seed)), _table(table), _now(std::move(now)) {}

ServiceAnswer DailyService::Day(const std::string& day) const {
    if (!_seed.HasSecret()) {
        // Without a secret anyone could compute every future day's board.
        return Error(503, "the daily game is not set up");
    }
    const std::optional<int64_t> start = DailySeed::DayStart(day);
    if (!start) {
        return Error(400, "not a day: YYYYMMDD");
    }
    if (*start > _now()) {
        return Error(404, "that day has not begun");
    }
    if (!_table.CatchUp(_store)) {
        return Error(500, "the day's games could not be read");
    }
    const DailySummary summary = _table.Summary(day);
    const nlohmann::json answer = {
        {"day", day},
        {"seed", *_seed.ForDay(day)},
        {"games", summary.games},
        {"best", summary.best ? nlohmann::json(*summary.best) : nlohmann::json(nullptr)}};
    return {200, answer.dump(), JSON_TYPE};
}

ServiceAnswer DailyService::SharedGame(const std::string& shareId) const {
    const std::optional<StoredScore> stored =
        ScoreService::IsShareId(shareId) ? _store.FindByShareId(shareId) : std::nullopt;
    if (!stored) {
        return Error(404, "unknown share id");
    }
    const std::optional<protocol::ScoreSubmission> game =
        protocol::ScoreSubmission::ReadBody(stored->body);
    if (!game) {
        return Error(500, "the stored game could not be read");
    }
    nlohmann::json moves = nlohmann::json::array();
    for (const core::TurnData& turn : game->turns) {
        moves.push_back({turn.Tile1Idx, turn.Tile2Idx});
    }
    // The score is what a challenge by link has to beat; the replay tool reads past it.
    const nlohmann::json answer = {
        {"seed", game->seed}, {"moves", std::move(moves)}, {"score", stored->score}};
    return {200, answer.dump(), JSON_TYPE};
}

}  // namespace kolbrisk::services
