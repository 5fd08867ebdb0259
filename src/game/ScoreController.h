// Shows the score of a move: after each settled sequence the core's gain is shown at once
// (combo banner, score count-up and combo points side by side). At the end of a turn it keeps
// the turn's score for the move record and writes a new best score and highest number to the
// player's records.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "core/TurnEvents.h"

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace kolbrisk::engine {
class Text;
}
namespace kolbrisk::rules {
class AnimationSpeed;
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
    const rules::AnimationSpeed* animationSpeed = nullptr;
    shell::PlayerStats* playerStats = nullptr;
    // Called when a combo shows, for its sound.
    std::function<void()> playCombo;
    // Called once, just before the first best score above 0 is recorded: the player has now
    // scored in a real game, which the adverts wait for.
    std::function<void()> enoughScore;

    // The shown score; the core's once a sequence has been shown.
    int score = 0;
    // The best score shown: the stored one at the start of the game, raised with `score`.
    int bestScore = 0;
    // The stored best when this game began; -1 when a restored game already held it.
    int bestBeforeGame = 0;
    // The last ended turn's gain, as its low 16 bits.
    int16_t turnScore = 0;

    // The game's score is above every earlier game's.
    bool NewBest() const { return score > 0 && score > bestBeforeGame && score >= bestScore; }

    void GameStarted();
    void LoadGame(int savedScore);
    // Shows a settled sequence's gain (a ScoreGain event) and the combo points it filled (the
    // ComboPoints and BarrierRaised events after it); the caller waits for it to finish.
    engine::Routine ApplyMergeScore(core::TurnEvent gain, std::span<const core::TurnEvent> points);
    // Drops the sequence of a cancelled move: its count-up stops where it is.
    void CancelSequence();
    // `turnGain` is the move record's score of the turn; `maxNumber` the board's highest.
    void EndTurn(int16_t turnGain, int maxNumber);
    void UpdatePlayerStats(int maxNumber);
    void UpdateScore(int newScore);

private:
    int StoredBestScore() const;
    engine::Routine ShowCombo(int groups);
    engine::Routine IncreaseScore(int add);
    engine::Routine FillBarrierPoints(std::span<const core::TurnEvent> points);

    engine::Tween _countUp;
};

}  // namespace kolbrisk::game
