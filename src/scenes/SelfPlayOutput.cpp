// The self-play report as aligned text tables and as JSON, from the same figures.
#include "scenes/SelfPlayOutput.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/Storage.h"

namespace kolbrisk::scenes {

namespace {

// The rates cover every game played, while the score and turn figures cover only the games that
// reached game over.
struct Figures {
    double gamesPerSecond = 0;
    double turnsPerSecond = 0;
    double meanScore = 0;
    double medianScore = 0;
    double medianTurns = 0;
    int highestNumber = 0;
};

// Collects scores and turns from the finished games, so a stuck game does not pull the averages
// down. Scores of 100, 200 and 600 give a mean of 300 and a median of 200; scores of 100 and 200
// give a median of 150, and an odd sum would end in .5, hence the double.
Figures FiguresOf(const SelfPlayReport& report) {
    std::vector<int> scores;
    std::vector<int> turns;
    Figures f;
    for (const solver::SolveResult& r : report.results.Results) {
        scores.push_back(r.Score);
        turns.push_back(r.Turn);
        // Starts from 0, so a run without a finished game reports 0. Only the JSON shows this
        // figure.
        f.highestNumber = std::max(f.highestNumber, r.HighestNumber);
    }
    // A run with no measured time keeps both rates at 0 instead of dividing by zero.
    if (report.seconds > 0) {
        // Stuck games count here, since they took time too: 10 games in 4 seconds are 2.5 per
        // second.
        f.gamesPerSecond = static_cast<double>(report.games.size()) / report.seconds;
        f.turnsPerSecond = static_cast<double>(report.turns) / report.seconds;
    }
    f.meanScore = Mean(scores);
    f.medianScore = Median(scores);
    f.medianTurns = Median(turns);
    return f;
}

// printf into a string, for the aligned columns.
template <class... Args>
std::string Format(const char* format, Args... args) {
    // snprintf cuts a line after 255 characters. The arguments must match the format exactly,
    // which is why callers cast fixed-width integers to int or long long and pass no std::string.
    char line[256];
    std::snprintf(line, sizeof line, format, args...);
    return line;
}

// The order matters: the text report lists the causes this way, and SelfPlayJson picks the first
// three by index for its named counts. A new cause must go in without moving those.
const solver::MismatchCause CAUSES[] = {
    solver::MismatchCause::AdvanceShift,
    solver::MismatchCause::StillNextTiles,
    solver::MismatchCause::AdvanceShiftAndStillNextTiles,
    solver::MismatchCause::Fault,
};

}  // namespace

std::string SelfPlayText(const SelfPlayReport& report) {
    const SelfPlayOptions& o = report.options;
    const Figures f = FiguresOf(report);
    std::string text;
    // This counts finished games, not the number asked for: 10 games with one stuck print as 9,
    // and the stuck one gets its own line below.
    text += Format("strategy %d, %zu games", o.strategy, report.results.Results.size());
    text += o.randomSeed ? std::string(", random seeds\n")
                         : Format(" from seed %d\n", static_cast<int>(o.seed));
    for (const SelfPlayedGame& g : report.games) {
        if (g.stuck) {
            text +=
                Format("stuck: seed %d, no legal swap at turn %d (score %d), not counted below\n",
                       static_cast<int>(g.seed), g.result.Turn, g.result.Score);
        }
    }
    text += Format("games per second  %10.2f\n", f.gamesPerSecond);
    text += Format("turns per second  %10.1f\n", f.turnsPerSecond);
    text += Format("mean score        %10.1f\n", f.meanScore);
    text += Format("median score      %10.1f\n", f.medianScore);
    text += Format("median turns      %10.1f\n", f.medianTurns);

    text += "\nhighest number   games  share\n";
    for (const auto& d : report.results.GetHighestNumbersDistribution()) {
        // The share is already a percentage and is rounded to a whole one, so the column need not
        // add up to exactly 100.
        text += Format("%14d  %6d  %4.0f%%\n", d.HighestNumber, d.Count, d.Distribution);
    }
    text += "\nscore               games  share\n";
    for (const auto& d : report.results.GetScoreDistribution()) {
        text +=
            Format("%7d - %7d  %6d  %4.0f%%\n", d.ScoreFrom, d.ScoreTo, d.Count, d.Distribution);
    }
    text += "\nturns           games  share\n";
    for (const auto& d : report.results.GetTurnsDistribution()) {
        text += Format("%5d - %5d  %6d  %4.0f%%\n", d.TurnFrom, d.TurnTo, d.Count, d.Distribution);
    }

    text += Format("\nwrong predictions %zu of %lld turns\n", report.mismatches.size(),
                   static_cast<long long>(report.turns));
    // Causes that never occurred are printed too, with 0, so reports of different runs line up.
    for (solver::MismatchCause cause : CAUSES) {
        text += Format("  %-50s %d\n", solver::MismatchCauseName(cause), report.Mismatches(cause));
    }
    // Only faults are shown with their boards; the other causes appear just as counts here, while
    // the JSON lists each mismatch.
    for (const SelfPlayMismatch& m : report.mismatches) {
        if (m.cause == solver::MismatchCause::Fault) {
            // The boards are joined outside Format, whose buffer could cut them. The predicted
            // board has to end with a line break for "real:" to start its own line.
            text += Format("fault in game %d, turn %d; predicted:\n", m.game, m.prediction.turn) +
                    m.prediction.predicted + "real:\n" + m.prediction.actual;
        }
    }
    return text;
}

// Gives the figures unrounded and adds what the text leaves out: the speedup, the highest number
// and one entry per game.
nlohmann::json SelfPlayJson(const SelfPlayReport& report) {
    const SelfPlayOptions& o = report.options;
    const Figures f = FiguresOf(report);
    // Each list is created as an array explicitly, so an empty one is written as [] and not as
    // null.
    nlohmann::json numbers = nlohmann::json::array();
    for (const auto& d : report.results.GetHighestNumbersDistribution()) {
        numbers.push_back(
            {{"highestNumber", d.HighestNumber}, {"count", d.Count}, {"share", d.Distribution}});
    }
    nlohmann::json scores = nlohmann::json::array();
    for (const auto& d : report.results.GetScoreDistribution()) {
        scores.push_back({{"scoreFrom", d.ScoreFrom},
                          {"scoreTo", d.ScoreTo},
                          {"count", d.Count},
                          {"share", d.Distribution}});
    }
    nlohmann::json turns = nlohmann::json::array();
    for (const auto& d : report.results.GetTurnsDistribution()) {
        turns.push_back({{"turnFrom", d.TurnFrom},
                         {"turnTo", d.TurnTo},
                         {"count", d.Count},
                         {"share", d.Distribution}});
    }
    nlohmann::json games = nlohmann::json::array();
    for (const SelfPlayedGame& g : report.games) {
        games.push_back({{"seed", g.seed},
                         {"score", g.result.Score},
                         {"highestNumber", g.result.HighestNumber},
                         {"turn", g.result.Turn},
                         {"stuck", g.stuck}});
    }
    // "total" counts all mismatches; the four counts after it split them by cause.
    nlohmann::json wrong = {{"total", report.mismatches.size()},
                            {"advanceShift", report.Mismatches(CAUSES[0])},
                            {"stillNextTiles", report.Mismatches(CAUSES[1])},
                            {"advanceShiftAndStillNextTiles", report.Mismatches(CAUSES[2])},
                            {"faults", report.Faults()}};
    nlohmann::json list = nlohmann::json::array();
    for (const SelfPlayMismatch& m : report.mismatches) {
        list.push_back({{"game", m.game},
                        {"turn", m.prediction.turn},
                        {"cause", solver::MismatchCauseName(m.cause)},
                        {"predicted", m.prediction.predicted},
                        {"actual", m.prediction.actual}});
    }
    wrong["list"] = list;
    return {{"strategy", o.strategy},
            {"seed", o.seed},
            {"randomSeed", o.randomSeed},
            {"speedup", o.speedup},
            {"gamesPlayed", report.results.Results.size()},
            {"stuckGames", report.Stuck()},
            {"turnsPlayed", report.turns},
            {"seconds", report.seconds},
            {"gamesPerSecond", f.gamesPerSecond},
            {"turnsPerSecond", f.turnsPerSecond},
            {"meanScore", f.meanScore},
            {"medianScore", f.medianScore},
            {"medianTurns", f.medianTurns},
            {"highestNumber", f.highestNumber},
            {"highestNumbers", numbers},
            {"scores", scores},
            {"turns", turns},
            {"wrongPredictions", wrong},
            {"games", games}};
}

nlohmann::json ReplayInputJson(const SelfPlayedGame& game) {
    nlohmann::json moves = nlohmann::json::array();
    for (const core::TurnData& turn : game.moves) {
        moves.push_back({turn.Tile1Idx, turn.Tile2Idx});
    }
    return {{"seed", game.seed}, {"moves", moves}};
}

// Stops at the first failed write and leaves the files written before it in place. It removes
// nothing, so a shorter run into the same folder can leave higher-numbered games of an earlier
// one.
std::optional<std::filesystem::path> WriteGames(const std::filesystem::path& folder,
                                                const SelfPlayReport& report) {
    engine::Storage storage(folder);
    for (size_t k = 0; k < report.games.size(); ++k) {
        const std::string name = "game-" + std::to_string(k + 1) + ".json";
        if (!storage.Write(name, ReplayInputJson(report.games[k]).dump() + "\n")) {
            return storage.PathOf(name);
        }
    }
    return std::nullopt;
}

}  // namespace kolbrisk::scenes
