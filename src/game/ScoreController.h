// Turns the merges of a move into score: the merge routine reports every merged group, and
// after each settled sequence the gain is applied at once (combo banner, score count-up and
// combo points side by side). At the end of a turn it keeps the turn's score for the move
// record and writes a new best score and highest number to the player's records.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace kolbrisk::engine {
class Text;
}
namespace kolbrisk::rules {
class Grid;
}
namespace kolbrisk::shell {
class PlayerStats;
}

namespace kolbrisk::game {

class Barrier;
class BarrierPoints;
class ComboIndicator;

class ScoreController : public engine::Component {
public:
    // Scene links. `tutorialEnabled` points at the tutorial's flag of the same name (null when
    // the scene has no tutorial); `playerStats` null keeps no records (headless tools).
    const bool* tutorialEnabled = nullptr;
    engine::Text* scoreText = nullptr;
    engine::Text* bestScoreText = nullptr;
    ComboIndicator* comboIndicator = nullptr;
    BarrierPoints* barrierPoints = nullptr;
    Barrier* barrier = nullptr;
    rules::Grid* grid = nullptr;
    shell::PlayerStats* playerStats = nullptr;
    // Called when a combo shows, for its sound.
    std::function<void()> playCombo;
    // Called once, just before the first best score above 0 is recorded: the player has now
    // scored in a real game, which the adverts wait for.
    std::function<void()> enoughScore;

    int score = 0;
    // The best score shown: the stored one at the start of the game, raised with `score`.
    int bestScore = 0;
    // The last ended turn's gain, as its low 16 bits.
    int16_t turnScore = 0;

    void GameStarted();
    void LoadGame(int savedScore);
    void StartNewTurn();
    // One merged group: `score` is its tile count × its number, `multiplier` 1.
    void AddMerge(int score, int multiplier);
    // The advance removal of the current sequence; replaces an earlier one.
    void SetAdvanceScore(int score);
    // Applies the current sequence's gain; the caller waits for it to finish.
    engine::Routine ApplyMergeScore();
    // Drops the sequence of a cancelled move: its gain is never applied, its count-up stops.
    void CancelSequence();
    void EndTurn();
    void UpdatePlayerStats();
    void UpdateScore(int newScore);

private:
    int StoredBestScore() const;
    int SequenceGain() const { return _advanceScore + _mergeScore * _mergeMultiplier; }
    engine::Routine ShowCombo();
    engine::Routine IncreaseScore();
    engine::Routine FillBarrierPoints();

    int _scoreAtTurnStart = 0;
    // The accumulators of one settled sequence; 0 between sequences.
    int _mergeScore = 0;
    int _mergeMultiplier = 0;
    int _advanceScore = 0;
    engine::Tween _countUp;
};

}  // namespace kolbrisk::game
