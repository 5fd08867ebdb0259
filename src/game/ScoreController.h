// Shows the score of a move: after each settled sequence the core's gain is shown at once
// (combo banner, score count-up and combo points side by side). It also writes a new best score
// and highest number to the player's records when the turn owner keeps a played move.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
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

    // A daily game shows the best of its day in place of the player's best; set before the game
    // starts or loads, none for any other game.
    std::optional<int> dailyBest;
    // The stored best when this game began; -1 when a restored game already held it.
    int bestBeforeGame = 0;

    // The shown score, counting up towards the core's; it reaches the core's once a sequence has
    // been shown. Nothing is decided or recorded from it.
    int ShownScore() const { return _shown; }
    // The best score shown: the stored one at the start of the game, raised with the shown score.
    int ShownBest() const { return _shownBest; }
    // The game's score, the core's, is above every earlier game's.
    bool NewBest(int gameScore) const {
        return gameScore > 0 && gameScore > bestBeforeGame && gameScore >= _shownBest;
    }

    void GameStarted();
    void LoadGame(int savedScore);
    // Shows a settled sequence's gain (a ScoreGain event) and the combo points it filled (the
    // ComboPoints and BarrierRaised events after it); the caller waits for it to finish.
    engine::Routine ApplyMergeScore(core::TurnEvent gain, std::span<const core::TurnEvent> points);
    // Starts showing a settled sequence's gain without the caller waiting for it: the board
    // takes the next move meanwhile. The score still shown as counting is that of `gain`.
    void ApplyMergeScoreUnderNextMove(core::TurnEvent gain,
                                      std::span<const core::TurnEvent> points);
    // Whether such a count-up still runs.
    bool CountingUnderMove() const { return _underMove.IsRunning(); }
    // Ends such a count-up at once at its score, before the next move's own: the combo points
    // it filled go on filling where they are.
    void FinishCountUnderMove();
    // Counts the shown score up to `rising.other`, what the settled rounds of a sequence earned
    // so far, while the cascade goes on; the sequence's own gain then counts on from there.
    void RiseDuringCascade(core::TurnEvent rising);
    // Drops the sequence of a cancelled move: its count-up stops where it is.
    void CancelSequence();
    // Raises the player's records to a played move's score and highest number, the game's as
    // the core has them (the shown ones may still be counting up).
    void KeepRecords(int gameScore, int maxNumber);
    void UpdateScore(int newScore);

private:
    int StoredBestScore() const;
    engine::Routine ShowCombo(core::TurnEvent gain);
    // Counts the shown score up to `target` over a quarter of a second (at normal speed).
    engine::Routine IncreaseScore(int target);
    engine::Routine FillBarrierPoints(std::span<const core::TurnEvent> points);

    int _shown = 0;
    int _shownBest = 0;
    engine::Tween _countUp;
    // Counts the count-ups started, so that one that gave way does not set its own end.
    int _countUpGeneration = 0;
    engine::RoutineHandle _underMove;
    // The score that count-up reaches.
    int _underMoveScore = 0;
};

}  // namespace kolbrisk::game
