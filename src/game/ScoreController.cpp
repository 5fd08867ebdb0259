// The shown score of settled sequences, the count-up of the shown score, combo points after a
// combo, and the player's records of each kept move.
#include "game/ScoreController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "game/Barrier.h"
#include "game/BarrierPoints.h"
#include "game/ComboIndicator.h"
#include "protocol/NumberFormat.h"
#include "rules/AnimationSpeed.h"
#include "shell/PlayerStats.h"

namespace kolbrisk::game {

namespace {

void SetText(engine::Text* text, int value) {
    if (text) {
        text->text = protocol::NumberFormat::formatNumber(value);
    }
}

}  // namespace

int ScoreController::StoredBestScore() const {
    if (dailyBest) {
        return *dailyBest;
    }
    return playerStats ? playerStats->GetBestScore() : 0;
}

void ScoreController::GameStarted() {
    _shown = 0;
    SetText(scoreText, _shown);
    _shownBest = StoredBestScore();
    bestBeforeGame = _shownBest;
    SetText(bestScoreText, _shownBest);
}

void ScoreController::LoadGame(int savedScore) {
    _shown = savedScore;
    SetText(scoreText, _shown);
    _shownBest = StoredBestScore();
    // The records are raised as a game scores, so a stored best no higher than the saved score
    // is this game's own.
    bestBeforeGame = _shownBest > savedScore ? _shownBest : -1;
    SetText(bestScoreText, _shownBest);
}

engine::Routine ScoreController::ApplyMergeScore(core::TurnEvent gain,
                                                 std::span<const core::TurnEvent> points) {
    // All three read what they show in their first step, which runs here and now.
    const engine::RoutineHandle combo = StartRoutine(ShowCombo(gain));
    const engine::RoutineHandle countUp = StartRoutine(IncreaseScore(gain.other));
    const engine::RoutineHandle fill = StartRoutine(FillBarrierPoints(points));
    co_await combo;
    co_await countUp;
    co_await fill;
}

void ScoreController::ApplyMergeScoreUnderNextMove(core::TurnEvent gain,
                                                   std::span<const core::TurnEvent> points) {
    FinishCountUnderMove();
    _underMoveScore = gain.other;
    _underMove = StartRoutine(ApplyMergeScore(gain, points));
}

void ScoreController::FinishCountUnderMove() {
    if (!_underMove.IsRunning()) {
        return;
    }
    CancelSequence();
    UpdateScore(_underMoveScore);
}

void ScoreController::CancelSequence() {
    // The routines stop first, so IncreaseScore cannot resume and jump to the full score once its
    // tween is killed.
    StopAllRoutines();
    _countUp.Kill();
}

engine::Routine ScoreController::ShowCombo(core::TurnEvent gain) {
    if (!core::IsCombo(gain) || !comboIndicator) {
        co_return;
    }
    if (playCombo) {
        playCombo();
    }
    comboIndicator->ShowCombo(gain.number);
    ComboIndicator* indicator = comboIndicator;
    co_await engine::WaitWhile{[indicator] { return indicator->visible; }};
}

void ScoreController::RiseDuringCascade(core::TurnEvent rising) {
    StartRoutine(IncreaseScore(rising.other));
}

engine::Routine ScoreController::IncreaseScore(int target) {
    const double s = rules::AnimationSpeed::Of(animationSpeed);
    // A count-up still running (a round's, under the falls) gives way: this one starts where
    // the shown score stands.
    _countUp.Kill();
    const int generation = ++_countUpGeneration;
    const int start = _shown;
    const int add = target - start;
    _countUp = engine::DOFloat([] { return 0.0f; },
                               [this, start, add](const float& v) {
                                   // nearbyint rounds ties to even, as the shown score always has
                                   const double step = std::nearbyint(static_cast<double>(v) * add);
                                   UpdateScore(start + static_cast<int>(step));
                               },
                               1.0f, 0.25 / s, &node())
                   .SetEase(engine::Ease::OutQuad);
    co_await _countUp;
    // Exact whatever the frame timing; a count-up that gave way leaves the score to the next.
    if (generation == _countUpGeneration) {
        UpdateScore(target);
    }
}

// Each ComboPoints event fills its points; a BarrierRaised after it means the row was full.
engine::Routine ScoreController::FillBarrierPoints(std::span<const core::TurnEvent> points) {
    if (points.empty() || !barrierPoints) {
        co_return;
    }
    const double s = rules::AnimationSpeed::Of(animationSpeed);
    BarrierPoints* row = barrierPoints;
    for (size_t k = 0; k < points.size(); ++k) {
        if (points[k].type != core::TurnEventType::ComboPoints) {
            continue;
        }
        for (int i = 0; i < points[k].number; ++i) {
            // Staggers the points: at speed 1, three of them get 0, 0.25 and 0.5.
            row->FillNextPoint(static_cast<float>(i * 0.25 / s));
        }
        const bool raised =
            k + 1 < points.size() && points[k + 1].type == core::TurnEventType::BarrierRaised;
        // A row that did not fill up ends the loop; the wait after it lets the last points finish.
        if (!raised) {
            break;
        }
        // The row must finish filling before it is turned into a barrier and emptied.
        co_await engine::WaitWhile{[row] { return row->IsFilling(); }};
        if (barrier) {
            barrier->CreateBarrier(points[k + 1].value);
        }
        // Makes room for the next ComboPoints event: 2 points, a raise and 1 point fill two, raise
        // the barrier, empty the row and fill one.
        row->Empty();
        co_await engine::WaitForSeconds{0.5 / s};
    }
    co_await engine::WaitWhile{[row] { return row->IsFilling(); }};
}

void ScoreController::KeepRecords(int gameScore, int maxNumber) {
    if (!playerStats) {
        return;
    }
    const int storedBest = playerStats->GetBestScore();
    if (storedBest < gameScore) {
        if (storedBest == 0 && enoughScore) {
            enoughScore();
        }
        playerStats->SetBestScore(gameScore);
    }
    if (playerStats->GetMaxNumber() < maxNumber) {
        playerStats->SetMaxNumber(maxNumber);
    }
}

void ScoreController::UpdateScore(int newScore) {
    _shown = newScore;
    // The tutorial's points are no record: its best stays the stored one.
    if (!(tutorialEnabled && *tutorialEnabled)) {
        _shownBest = std::max(_shownBest, newScore);
    }
    SetText(scoreText, _shown);
    SetText(bestScoreText, _shownBest);
}

}  // namespace kolbrisk::game
