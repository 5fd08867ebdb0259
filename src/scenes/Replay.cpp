#include "scenes/Replay.h"

#include "core/GameCore.h"
#include "engine/Http.h"
#include "engine/JsonReader.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/headless/Harness.h"
#include "game/GameSaveFileSerializer.h"
#include "scenes/HeadlessGame.h"
#include "scenes/OnlineFlush.h"
#include "scores/ScoreSender.h"
#include "shell/PlayerStats.h"
#include "stats/StatsSender.h"

namespace kolbrisk::scenes {

namespace {

// Move lists longer than any real game are refused before a board is built for them.
constexpr size_t MAX_MOVES = 100000;

// The caller has already found "moves" in the object. The lookup below needs that, since
// operator[] on a const json cannot add a missing key.
std::optional<ReplayInput> ParseMoveList(const nlohmann::json& doc, std::string& error) {
    ReplayInput input;
    if (!engine::ReadField(doc, "seed", input.seed)) {
        error = "\"seed\" is not a 32-bit integer";
        return std::nullopt;
    }
    const auto& moves = doc["moves"];
    if (!moves.is_array() || moves.size() > MAX_MOVES) {
        error = "\"moves\" is not a list of moves";
        return std::nullopt;
    }
    for (const auto& move : moves) {
        // The size is checked before the two elements are touched. A value written as 3.0 is a
        // float to the parser and is refused.
        if (!move.is_array() || move.size() != 2 || !move[0].is_number_integer() ||
            !move[1].is_number_integer()) {
            error = "a move is not a pair of cell indices";
            return std::nullopt;
        }
        // Read at 64 bits so that the range check sees the number as written: 4294967297 cut to 32
        // bits would become 1 and pass as a cell index.
        const auto i1 = move[0].get<int64_t>();
        const auto i2 = move[1].get<int64_t>();
        // Only a coarse range. Whether a move is legal on the board in use is asked of the core
        // during the replay.
        if (i1 < 0 || i1 > 255 || i2 < 0 || i2 > 255) {
            error = "a cell index is outside 0 to 255";
            return std::nullopt;
        }
        input.moves.emplace_back(static_cast<int>(i1), static_cast<int>(i2));
    }
    return input;
}

std::optional<ReplayInput> ReadReplayInput(std::string_view text, std::string& error) {
    std::optional<nlohmann::json> doc = engine::ParseJson(text);
    if (!doc || !doc->is_object()) {
        error = "the input is not a JSON object";
        return std::nullopt;
    }
    if (doc->contains("moves")) {
        return ParseMoveList(*doc, error);
    }
    if (std::optional<core::GameSave> save = game::GameSaveFileSerializer::Deserialize(text)) {
        ReplayInput input;
        input.seed = save->Seed;
        for (const core::TurnData& turn : save->TurnsData) {
            input.moves.emplace_back(turn.Tile1Idx, turn.Tile2Idx);
        }
        return input;
    }
    error = "the input is neither a move list nor a save file";
    return std::nullopt;
}

}  // namespace

std::optional<ReplayInput> ParseReplayInput(std::string_view text, std::string& error) {
    std::optional<ReplayInput> input = ReadReplayInput(text, error);
    // Checked here, after both formats have been read, so neither can bring in a dead seed.
    if (input && core::Random::IsDeadSeed(input->seed)) {
        // No game starts from it, so no game was ever played from it.
        error = "the seed cannot start a game";
        return std::nullopt;
    }
    return input;
}

std::string ReplayInputText(const ReplayInput& input) {
    // Starts as an explicit array so that a game without moves is written as [] and not null,
    // which ParseMoveList would refuse. Seed 7 with the one move 3 to 4 gives
    // {"moves":[[3,4]],"seed":7} and a line end.
    nlohmann::json moves = nlohmann::json::array();
    for (const auto& [i1, i2] : input.moves) {
        moves.push_back({i1, i2});
    }
    return nlohmann::json{{"seed", input.seed}, {"moves", std::move(moves)}}.dump() + "\n";
}

namespace {

nlohmann::json TurnsJson(const std::vector<core::TurnData>& turns) {
    nlohmann::json json = nlohmann::json::array();
    for (const core::TurnData& turn : turns) {
        json.push_back({{"i1", turn.Tile1Idx}, {"i2", turn.Tile2Idx}, {"score", turn.Score}});
    }
    return json;
}

// The game on the core; `game` ends as the last legal move left it.
ReplayOutcome ReplayOnCore(const ReplayInput& input, core::GameCore& game) {
    game.NewGame(input.seed);
    ReplayOutcome outcome;
    for (size_t k = 0; k < input.moves.size(); ++k) {
        const auto [i1, i2] = input.moves[k];
        // Each move is checked against the board that the earlier moves left, and before Play
        // touches it. The index reported counts from 0, so an illegal third move gives "move": 2,
        // with none of the score or board fields.
        if (std::optional<const char*> error = game.WhyIllegal(i1, i2)) {
            outcome.illegalMove = true;
            outcome.result = {{"error", *error}, {"move", k}};
            return outcome;
        }
        game.Play(i1, i2);
    }
    // A list that stops early is no error: it gives the same fields, with "gameOver" false.
    outcome.result = {{"seed", input.seed},
                      {"turns", TurnsJson(game.Turns())},
                      {"score", game.Score()},
                      {"maxNumber", game.MaxNumber()},
                      {"gameOver", game.IsGameOver()},
                      {"board", game.Cells().Dump()}};
    return outcome;
}

// The game's own score and statistics clients with no screen around them: a world that holds
// only them, told about the core's game as the game screen tells them, and stepped until they
// have sent it.
ReplayOutcome ReplayOnline(const ReplayInput& input, const GameSettings& settings,
                           const GameServices& services) {
    engine::Http http;  // declared first: outlives the world that uses it
    engine::Harness harness;
    harness.frameDuration = HeadlessGame::FAST_FRAME;
    harness.world.http = &http;
    stats::StatsSender* statistics = nullptr;
    if (!services.addresses.stats.empty()) {
        statistics = &harness.world.CreateScene("Root")
                          .CreateRoot(stats::StatsSender::NODE_NAME)
                          .AddComponent<stats::StatsSender>();
        statistics->Init(services.addresses.stats, stats::StatsSender::APPLICATION_NAME);
    }
    scores::ScoreSender* sender = nullptr;
    if (!services.addresses.score.empty()) {
        sender = &harness.world.CreateScene("Replay")
                      .CreateRoot("ScoreSender")
                      .AddComponent<scores::ScoreSender>();
        sender->baseUrl = services.addresses.score;
        shell::PlayerStats* stats = services.playerStats;
        sender->gameNumber = [stats] { return stats ? stats->GetGameNumber() : 0; };
    }
    harness.Step(1);  // wakes the clients
    if (sender) {
        sender->StartGame();
    }
    core::GameCore game(CoreRulesOf(settings));
    ReplayOutcome outcome = ReplayOnCore(input, game);
    if (outcome.illegalMove || !game.IsGameOver()) {
        StepUntilSent(harness, &http, sender, statistics, 10);
        return outcome;
    }
    if (statistics) {
        // A replay books no play time: nobody touched the board.
        statistics->Event("game_over", {{"score", std::to_string(game.Score())},
                                        {"max_number", std::to_string(game.MaxNumber())},
                                        {"time", "0"}});
    }
    if (sender) {
        sender->SendGame(game);
    }
    StepUntilSent(harness, &http, sender, statistics, 10);
    if (sender) {
        outcome.result["submission"] =
            sender->state == scores::SendState::Finished ? "Finished" : "Error";
    }
    return outcome;
}

bool Online(const shell::ServiceAddresses& a) {
    return !a.score.empty() || !a.stats.empty();
}

}  // namespace

// The values are matched by position, not by name, so this order must follow that of CoreRules.
// groupBy is not passed on to the core.
core::CoreRules CoreRulesOf(const GameSettings& s) {
    return {s.width,          s.height,          s.nextTilesHeight, s.initialHeight,
            s.minValueAtStart, s.maxValueAtStart, s.advanceFrom,     s.points};
}

ReplayOutcome Replay(const ReplayInput& input, const GameSettings& settings,
                     const GameServices& services) {
    // One address is enough for the online path. Without any, no Http or world is created.
    if (Online(services.addresses)) {
        return ReplayOnline(input, settings, services);
    }
    core::GameCore game(CoreRulesOf(settings));
    return ReplayOnCore(input, game);
}

// Includes groupBy, which CoreRulesOf leaves out, so this holds more than the core's rules.
nlohmann::json SettingsJson(const GameSettings& s) {
    return {{"width", s.width},
            {"height", s.height},
            {"nextTilesHeight", s.nextTilesHeight},
            {"initialHeight", s.initialHeight},
            {"minValueAtStart", s.minValueAtStart},
            {"maxValueAtStart", s.maxValueAtStart},
            {"advanceFrom", s.advanceFrom},
            {"points", s.points},
            {"groupBy", s.groupBy}};
}

}  // namespace kolbrisk::scenes
