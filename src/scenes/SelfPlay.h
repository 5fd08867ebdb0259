// Games the solver plays by itself on the game core: each game starts from the solver's seed, the
// solver plays every turn and checks its prediction, and game over records the result and starts
// the next. Games run from seed S, S + 1, ..., so a run is repeatable.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/TurnData.h"
#include "scenes/GameSettings.h"
#include "solver/PredictionCheck.h"
#include "solver/SolveResults.h"

namespace kolbrisk::scenes {

struct SelfPlayOptions {
    int strategy = 1;
    int games = 1;
    int32_t seed = 1;         // the first game's seed; each next game takes the next one
    bool randomSeed = false;  // a fresh seed for every game instead
    // The game screen's animation speed and data folder for the solver's play in the app; the
    // core has neither time nor files, so self-play reads neither.
    float speedup = 1;
    std::filesystem::path dataFolder = {};
};

struct SelfPlayedGame {
    int32_t seed = 0;
    solver::SolveResult result;
    std::vector<core::TurnData> moves;
    // The game could neither go on nor end. The core ends a game with no swap left, so no game
    // played on it is stuck; the field stays for the report's form.
    bool stuck = false;
};

// A turn whose real board differed from the prediction, and what explains it.
struct SelfPlayMismatch {
    int game = 0;  // from 1
    solver::WrongPrediction prediction;
    solver::MismatchCause cause = solver::MismatchCause::Fault;
};

struct SelfPlayReport {
    SelfPlayOptions options;
    std::vector<SelfPlayedGame> games;  // in the order played, stuck ones included
    solver::SolveResults results;       // the games that reached game over
    std::vector<SelfPlayMismatch> mismatches;
    int64_t turns = 0;   // moves played over all games
    double seconds = 0;  // wall time of the play

    int Faults() const;
    int Mismatches(solver::MismatchCause cause) const;
    int Stuck() const;
};

// Plays `options.games` games with the solver through the game scene built from `settings`; a
// stuck game is recorded and the next one started. Throws "Unknown strategy" for a strategy
// outside 1 to 7.
SelfPlayReport SelfPlay(const SelfPlayOptions& options, const GameSettings& settings = {});

// The median of the values (the mean of the middle two for an even count), 0 for none.
double Median(std::vector<int> values);
double Mean(const std::vector<int>& values);

}  // namespace kolbrisk::scenes
