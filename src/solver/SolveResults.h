// The outcomes of the games the solver played by itself, and how they spread: by highest number,
// by score in steps of 250 and by turns in steps of 10, so strategies can be compared.
#pragma once

#include <cstdint>
#include <vector>

namespace kolbrisk::solver {

struct SolveResult {
    int32_t Score = 0;
    int32_t HighestNumber = 0;  // highest tile on the board at game over, next tiles included
    int32_t Turn = 0;           // the turn counter at game over
};

// In each record `Distribution` is the group's share of all results in whole percent.
struct NumbersDistribution {
    int32_t HighestNumber = 0;
    int32_t Count = 0;
    float Distribution = 0;
};

struct ScoresDistribution {
    int32_t ScoreFrom = 0;  // inclusive
    int32_t ScoreTo = 0;    // exclusive: ScoreFrom + 250
    int32_t Count = 0;
    float Distribution = 0;
};

struct TurnsDistribution {
    int32_t TurnFrom = 0;  // inclusive
    int32_t TurnTo = 0;    // exclusive: TurnFrom + 10
    int32_t Count = 0;
    float Distribution = 0;
};

class SolveResults {
public:
    static constexpr int32_t SCORE_BUCKET = 250;
    static constexpr int32_t TURN_BUCKET = 10;

    void Add(const SolveResult& result) { Results.push_back(result); }

    // Each list holds only groups that some result falls in, the highest group first.
    std::vector<NumbersDistribution> GetHighestNumbersDistribution() const;
    std::vector<ScoresDistribution> GetScoreDistribution() const;
    std::vector<TurnsDistribution> GetTurnsDistribution() const;

    // The results in the order the games ended.
    std::vector<SolveResult> Results;
};

}  // namespace kolbrisk::solver
