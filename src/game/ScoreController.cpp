// Score of settled sequences, the count-up of the shown score, combo points after a combo, and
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
#include "game/NumberFormat.h"
#include "rules/AnimationSpeed.h"
#include "rules/Grid.h"
#include "shell/PlayerStats.h"

namespace kolbrisk::game {

namespace {

void SetText(engine::Text* text, int value) {
    if (text) {
        text->text = NumberFormat::formatNumber(value);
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
    _scoreAtTurnStart = savedScore;
}

void ScoreController::StartNewTurn() {
    _scoreAtTurnStart = score;
}

void ScoreController::AddMerge(int mergeScore, int multiplier) {
    _mergeScore += mergeScore;
    _mergeMultiplier += multiplier;
}

void ScoreController::SetAdvanceScore(int advanceScore) {
    _advanceScore = advanceScore;
}

engine::Routine ScoreController::ApplyMergeScore() {
    // All three read the accumulators in their first step, which runs here and now.
    const engine::RoutineHandle combo = StartRoutine(ShowCombo());
    const engine::RoutineHandle countUp = StartRoutine(IncreaseScore());
    const engine::RoutineHandle fill = StartRoutine(FillBarrierPoints());
    co_await combo;
    co_await countUp;
    co_await fill;
    _mergeScore = 0;
    _mergeMultiplier = 0;
    _advanceScore = 0;
}

engine::Routine ScoreController::ShowCombo() {
    if (_mergeMultiplier < 2 || !comboIndicator) {
        co_return;
    }
    if (playCombo) {
        playCombo();
    }
    comboIndicator->ShowCombo(_mergeMultiplier);
    ComboIndicator* indicator = comboIndicator;
    co_await engine::WaitWhile{[indicator] { return indicator->visible; }};
}

engine::Routine ScoreController::IncreaseScore() {
    const double s = rules::AnimationSpeed::Speed();
    const int start = score;
    const int add = SequenceGain();
    engine::Tween countUp = engine::DOFloat([] { return 0.0f; },
                                            [this, start, add](const float& v) {
                                                // nearbyint rounds ties to even, as the shown score
                                                // always has
                                                const double step =
                                                    std::nearbyint(static_cast<double>(v) * add);
                                                UpdateScore(start + static_cast<int>(step));
                                            },
                                            1.0f, 0.25 / s, &node())
                                .SetEase(engine::Ease::OutQuad);
    co_await countUp;
    // Exact whatever the frame timing.
    UpdateScore(start + add);
}

engine::Routine ScoreController::FillBarrierPoints() {
    if (_mergeMultiplier < 2 || !barrierPoints) {
        co_return;
    }
    const double s = rules::AnimationSpeed::Speed();
    BarrierPoints* row = barrierPoints;
    int left = _mergeMultiplier;
    for (;;) {
        const int count = std::min(row->points - row->filledPoints, left);
        left -= count;
        for (int i = 0; i < count; ++i) {
            row->FillNextPoint(static_cast<float>(i * 0.25 / s));
        }
        if (!row->IsFilledCompletely()) {
            break;
        }
        co_await engine::WaitWhile{[row] { return row->IsFilling(); }};
        if (barrier) {
            barrier->CreateBarrier();
        }
        row->Empty();
        co_await engine::WaitForSeconds{0.5 / s};
    }
    co_await engine::WaitWhile{[row] { return row->IsFilling(); }};
}

void ScoreController::EndTurn() {
    // The low 16 bits, as the move record keeps them.
    turnScore = static_cast<int16_t>(static_cast<uint16_t>(
        static_cast<uint32_t>(score) - static_cast<uint32_t>(_scoreAtTurnStart)));
    if (!(tutorialEnabled && *tutorialEnabled)) {
        UpdatePlayerStats();
    }
}

void ScoreController::UpdatePlayerStats() {
    if (!playerStats) {
        return;
    }
    const int maxNumber = grid ? grid->GetMaxNumber() : 0;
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
