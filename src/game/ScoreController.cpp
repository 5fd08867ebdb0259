// The shown score of settled sequences, the count-up of the shown score, combo points after a combo, and
// the player's records at the end of each turn.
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
    return playerStats ? playerStats->GetBestScore() : 0;
}

void ScoreController::GameStarted() {
    score = 0;
    SetText(scoreText, score);
    bestScore = StoredBestScore();
    SetText(bestScoreText, bestScore);
}

void ScoreController::LoadGame(int savedScore) {
    score = savedScore;
    SetText(scoreText, score);
    bestScore = StoredBestScore();
    SetText(bestScoreText, bestScore);
}

engine::Routine ScoreController::ApplyMergeScore(core::TurnEvent gain,
                                                 std::span<const core::TurnEvent> points) {
    // All three read what they show in their first step, which runs here and now.
    const engine::RoutineHandle combo = StartRoutine(ShowCombo(gain.number));
    const engine::RoutineHandle countUp = StartRoutine(IncreaseScore(gain.value));
    const engine::RoutineHandle fill = StartRoutine(FillBarrierPoints(points));
    co_await combo;
    co_await countUp;
    co_await fill;
}

void ScoreController::CancelSequence() {
    StopAllRoutines();
    _countUp.Kill();
}

engine::Routine ScoreController::ShowCombo(int groups) {
    if (groups < 2 || !comboIndicator) {
        co_return;
    }
    if (playCombo) {
        playCombo();
    }
    comboIndicator->ShowCombo(groups);
    ComboIndicator* indicator = comboIndicator;
    co_await engine::WaitWhile{[indicator] { return indicator->visible; }};
}

engine::Routine ScoreController::IncreaseScore(int add) {
    const double s = rules::AnimationSpeed::Of(animationSpeed);
    const int start = score;
    _countUp = engine::DOFloat([] { return 0.0f; },
                               [this, start, add](const float& v) {
                                   // nearbyint rounds ties to even, as the shown score always has
                                   const double step = std::nearbyint(static_cast<double>(v) * add);
                                   UpdateScore(start + static_cast<int>(step));
                               },
                               1.0f, 0.25 / s, &node())
                   .SetEase(engine::Ease::OutQuad);
    co_await _countUp;
    // Exact whatever the frame timing.
    UpdateScore(start + add);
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
            row->FillNextPoint(static_cast<float>(i * 0.25 / s));
        }
        const bool raised =
            k + 1 < points.size() && points[k + 1].type == core::TurnEventType::BarrierRaised;
        if (!raised) {
            break;
        }
        co_await engine::WaitWhile{[row] { return row->IsFilling(); }};
        if (barrier) {
            barrier->CreateBarrier(points[k + 1].value);
        }
        row->Empty();
        co_await engine::WaitForSeconds{0.5 / s};
    }
    co_await engine::WaitWhile{[row] { return row->IsFilling(); }};
}

void ScoreController::EndTurn(int16_t turnGain, int maxNumber) {
    turnScore = turnGain;
    if (!(tutorialEnabled && *tutorialEnabled)) {
        UpdatePlayerStats(maxNumber);
    }
}

void ScoreController::UpdatePlayerStats(int maxNumber) {
    if (!playerStats) {
        return;
    }
    const int storedBest = playerStats->GetBestScore();
    if (storedBest < bestScore) {
        if (storedBest == 0 && enoughScore) {
            enoughScore();
        }
        playerStats->SetBestScore(bestScore);
    }
    if (playerStats->GetMaxNumber() < maxNumber) {
        playerStats->SetMaxNumber(maxNumber);
    }
}

void ScoreController::UpdateScore(int newScore) {
    score = newScore;
    // The tutorial's points are no record: its best stays the stored one.
    if (!(tutorialEnabled && *tutorialEnabled)) {
        bestScore = std::max(bestScore, newScore);
    }
    SetText(scoreText, score);
    SetText(bestScoreText, bestScore);
}

}  // namespace kolbrisk::game
