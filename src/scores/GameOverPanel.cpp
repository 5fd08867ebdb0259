// The game-over panel's slides, its status line at the fixed rate, the answer's count-ups and
// the local record of the game.
#include "scores/GameOverPanel.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Service.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "game/GameController.h"
#include "protocol/NumberFormat.h"
#include "scores/GlobalStatsPanel.h"
#include "scores/ScoreSender.h"
#include "scores/ScoreSharer.h"
#include "shell/AudioController.h"
#include "shell/GameScoreManager.h"

namespace kolbrisk::scores {

using engine::Ease;

namespace {

// Length of each sub-panel's own slide, not counting its delay.
constexpr double SLIDE_SECONDS = 0.5;
// How long SlideIn waits before the answer may be shown. The buttons, starting at 1 s, are still
// moving until 1.5 s.
constexpr double SLIDE_IN_SECONDS = 1.25;
// Longer than the 0.5 s slide, so the panels have left before the node is switched off.
constexpr double SLIDE_OUT_SECONDS = 0.75;
// The label, the score, the comparison and the buttons follow each other a quarter second apart.
constexpr std::array<double, 4> SLIDE_IN_DELAYS{0.25, 0.5, 0.75, 1};
constexpr std::array<double, 4> TOGETHER{0, 0, 0, 0};

std::string Fixed(double value, int decimals) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

}  // namespace

// The rest anchors must be stored before the first slide, because all later positions are computed
// from them. The panel then starts out of view and inactive.
void GameOverPanel::Awake() {
    _audioController = engine::FindService<shell::AudioController>("AudioController");
    const auto panels = SubPanels();
    for (size_t i = 0; i < panels.size(); ++i) {
        if (panels[i]) {
            _restAnchorMin[i] = panels[i]->anchorMin;
            _restAnchorMax[i] = panels[i]->anchorMax;
        }
    }
    SlideSubPanels(-_slideAnchorY, false, TOGETHER);
    node().SetActive(false);
}

std::array<engine::RectTransform*, 4> GameOverPanel::SubPanels() const {
    return {gameOverLabelRect, scorePanelRect, comparePanelRect, buttonsPanelRect};
}

// Places every sub-panel `by` anchor units above its rest, at once or sliding.
void GameOverPanel::SlideSubPanels(float by, bool animated, const std::array<double, 4>& delays) {
    const auto panels = SubPanels();
    for (size_t i = 0; i < panels.size(); ++i) {
        engine::RectTransform* rect = panels[i];
        if (!rect) {
            continue;
        }
        const engine::Vec2 min{_restAnchorMin[i].x, _restAnchorMin[i].y + by};
        const engine::Vec2 max{_restAnchorMax[i].x, _restAnchorMax[i].y + by};
        // Running slides are stopped even for an instant move; otherwise they would go on pulling
        // the panel to their old target. Panel i owns slots 2i and 2i + 1, for its lower and upper
        // anchors.
        _slides[2 * i].Kill();
        _slides[2 * i + 1].Kill();
        if (!animated) {
            rect->anchorMin = min;
            rect->anchorMax = max;
            continue;
        }
        _slides[2 * i] = engine::DOAnchorMin(*rect, min, SLIDE_SECONDS)
                             .SetDelay(delays[i])
                             .SetEase(Ease::OutQuad);
        _slides[2 * i + 1] = engine::DOAnchorMax(*rect, max, SLIDE_SECONDS)
                                 .SetDelay(delays[i])
                                 .SetEase(Ease::OutQuad);
    }
}

void GameOverPanel::SetScores(int score, int bestScore, int maxNumber) {
    _score = score;
    scoreValue->text = protocol::NumberFormat::formatNumber(score);
    bestValue->text = protocol::NumberFormat::formatNumber(bestScore);
    _gameScore = gameScoreManager ? gameScoreManager->NewGameScore(score, maxNumber)
                                  : shell::GameScore{{}, score, maxNumber};
    _gameScoreSaveTimeout = GAME_SCORE_SAVE_SECONDS;
    // Each game is recorded on its own, so the flag starts over with it.
    _gameScoreSaved = false;
    if (globalStatsPanel) {
        globalStatsPanel->SetScore(score, maxNumber);
    }
}

void GameOverPanel::ShowAndSlideIn() {
    node().SetActive(true);
    if (sendingPanel) {
        sendingPanel->SetActive(true);
    }
    // No answer is shown yet, so both buttons stay off until ShowGlobalRank turns them on.
    SetRankButtons(false);
    // Stops a slide-out still waiting, which would otherwise hide the panel just shown.
    _slideRoutine.Stop();
    _slideRoutine = StartRoutine(SlideIn());
}

void GameOverPanel::SetTitle(const std::string& text) {
    // The scene's font size is kept once, so repeated titles scale from it: 100 gives 68 each
    // time, not 68 and then 46.
    if (!_titleFontSize) {
        _titleFontSize = gameOverLabel->fontSize;
    }
    gameOverLabel->text = text;
    // size() counts bytes, so the middle dot of a daily title counts as two.
    const bool longer = text.size() > std::string_view(TITLE).size();
    gameOverLabel->fontSize = longer ? *_titleFontSize * 0.68f : *_titleFontSize;
}

std::string GameOverPanel::DailyTitle(const protocol::DailyPosition& daily) {
    return "DAILY \u00b7 " + daily.Caption();
}

std::string GameOverPanel::ChallengeTitle(int score, int scoreToBeat) {
    using protocol::NumberFormat;
    if (score > scoreToBeat) {
        return "BEATEN BY " + NumberFormat::formatNumber(score - scoreToBeat);
    }
    if (score == scoreToBeat) {
        return "TIED AT " + NumberFormat::formatNumber(score);
    }
    return "SHORT BY " + NumberFormat::formatNumber(scoreToBeat - score);
}

engine::Routine GameOverPanel::SlideIn() {
    if (gameOverLabel) {
        // Without a score to beat the plain title is used. A daily answer may replace either one
        // later.
        const std::optional<int> toBeat =
            gameController ? gameController->ScoreToBeat() : std::nullopt;
        SetTitle(toBeat ? ChallengeTitle(_gameScore.Score, *toBeat) : TITLE);
    }
    SlideSubPanels(0, true, SLIDE_IN_DELAYS);
    // Clears the percentages of the previous game, which would otherwise show until the new
    // count-ups reach them.
    for (engine::Text* text :
         {higherPercentageValue24h, higherPercentageValue7d, higherPercentageValue28d}) {
        text->text.clear();
    }
    co_await engine::WaitForSeconds{SLIDE_IN_SECONDS};
    // Update waits for this flag, so an answer that arrives during the slide is held back until
    // now.
    _visible = true;
}

engine::RoutineHandle GameOverPanel::SlideOutAndHide() {
    _slideRoutine.Stop();
    _slideRoutine = StartRoutine(SlideOut());
    return _slideRoutine;
}

engine::Routine GameOverPanel::SlideOut() {
    SlideSubPanels(-_slideAnchorY, true, TOGETHER);
    co_await engine::WaitForSeconds{SLIDE_OUT_SECONDS};
    // HidePanel does not stop _slideRoutine, as this routine is the one calling it.
    HidePanel();
}

// The immediate form of SlideOutAndHide: the sub-panels jump out of view and the node goes off at
// once.
void GameOverPanel::Hide() {
    _slideRoutine.Stop();
    SlideSubPanels(-_slideAnchorY, false, TOGETHER);
    HidePanel();
}

void GameOverPanel::HidePanel() {
    node().SetActive(false);
    // The count-ups belong to the answer shown; a later game starts its own.
    _answerRoutine.Stop();
    _count.Kill();
    // Must come after the answer routine is stopped, since that routine holds a reference into
    // this value across its waits.
    _globalRank.reset();
    _visible = false;
    // A game closed before its answer or timeout is still recorded.
    if (!_gameScoreSaved) {
        SaveGameScore();
    }
}

void GameOverPanel::Update() {
    // An empty _globalRank means the answer is not shown yet; ShowGlobalRank fills it, so each
    // answer starts the count-ups once.
    if (_visible && !_globalRank && scoreSender && scoreSender->state == SendState::Finished &&
        scoreSender->globalRank) {
        _answerRoutine = StartRoutine(ShowGlobalRank());
    }
    // Counts down in frame time and rests once it reaches 0 or less. This stores the game even if
    // no answer ever comes.
    if (_gameScoreSaveTimeout > 0) {
        _gameScoreSaveTimeout -= static_cast<float>(world().time().deltaTime);
        if (_gameScoreSaveTimeout <= 0 && !_gameScoreSaved) {
            SaveGameScore();
        }
    }
}

void GameOverPanel::SaveGameScore() {
    if (gameScoreManager) {
        gameScoreManager->Add(_gameScore);
    }
    // Set even without a manager, so the timer and HidePanel do not try again.
    _gameScoreSaved = true;
}

void GameOverPanel::FixedUpdate() {
    if (sendingPanel && sendingPanel->ActiveInHierarchy()) {
        UpdateSendingLabel();
    }
}

void GameOverPanel::UpdateSendingLabel() {
    _updateSendingLabelTick += 1;
    if (_updateSendingLabelTick % TICKS_PER_DOT == 0) {
        // Cycles through 1, 2 and 3 dots: 3 % 3 + 1 is 1 again.
        _sendingLabelDots = _sendingLabelDots % 3 + 1;
    }
    if (!scoreSender) {
        return;
    }
    const SendState state = scoreSender->state;
    if (_updateSendingLabelTick % TICKS_PER_TEXT == 0) {
        if (state == SendState::Prepared || state == SendState::Sending) {
            sendindPanelLabel->text = "Submitting your score\n" +
                                      std::string(static_cast<size_t>(_sendingLabelDots), '.');
        } else if (state == SendState::Error) {
            // Rounded up, so 2.3 s left reads "3 s" and 0 appears only when no time is left.
            const int seconds = static_cast<int>(std::ceil(scoreSender->retryTimeout));
            sendindPanelLabel->text =
                "Error submitting score\nRetrying in " + std::to_string(seconds) + " s";
        }
    }
    // Checked on each tick, not just on text ticks. Hiding the panel also ends these updates, as
    // FixedUpdate runs them only while it is active.
    if (state == SendState::Finished) {
        sendingPanel->SetActive(false);
    }
}

engine::Routine GameOverPanel::ShowGlobalRank() {
    _globalRank = scoreSender->globalRank;
    SetRankButtons(true);
    const protocol::GlobalRank& rank = *_globalRank;
    if (rank.Daily && gameOverLabel) {
        SetTitle(DailyTitle(*rank.Daily));
    }
    _gameScore.HigherThanPercent24h = rank.Comparison24h.HigherThanPercent;
    _gameScore.HigherThanPercent7d = rank.Comparison7d.HigherThanPercent;
    _gameScore.HigherThanPercent28d = rank.Comparison28d.HigherThanPercent;
    // Stored again when stored already: the second line is the one with the percentages.
    SaveGameScore();
    co_await CountUp(rank.Comparison24h.HigherThanPercent, higherPercentageValue24h);
    co_await CountUp(rank.Comparison7d.HigherThanPercent, higherPercentageValue7d);
    co_await CountUp(rank.Comparison28d.HigherThanPercent, higherPercentageValue28d);
}

// Runs from 0 up to the percentage with the spin sound; a value below COUNT_UP_FROM is written at
// once, without sound. The pause is skipped for 0.
engine::Routine GameOverPanel::CountUp(float percent, engine::Text* text) {
    if (percent >= COUNT_UP_FROM) {
        PlaySpin();
        text->text = PercentText(0, percent);
        _count = engine::DOFloat([] { return 0.0f; },
                                 [text, percent](const float& value) {
                                     text->text = PercentText(value, percent);
                                 },
                                 percent, COUNT_UP_SECONDS, &text->node())
                     .SetEase(Ease::OutCubic);
        co_await _count;
    } else {
        text->text = PercentText(percent, percent);
    }
    if (percent > 0) {
        co_await engine::WaitForSeconds{PAUSE_AFTER_COUNT};
    }
}

std::string GameOverPanel::PercentText(float value, float target) {
    // nearbyint rounds halves to the even neighbour: 40.25 shows as 40.2. In double, since in
    // float 0.05f × 10 is exactly the half 0.5 and would show as 0.
    const double rounded = std::nearbyint(static_cast<double>(value) * 10) / 10;
    std::string text = Fixed(rounded, 1);
    // The ".0" is dropped only at the target, which keeps the width steady while counting: towards
    // 40, a value of 12 shows as "12.0 %" and the end as "40 %".
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".0") == 0 &&
        std::fabs(value - target) < 0.001f) {
        text = Fixed(rounded, 0);
    }
    return text + " %";
}

void GameOverPanel::SetRankButtons(bool pressable) {
    if (globalRankingsButton) {
        globalRankingsButton->interactable = pressable;
    }
    if (shareButton) {
        // An answer without a share id has no link to ask for.
        shareButton->interactable = pressable && _globalRank && _globalRank->CanShare();
    }
}

void GameOverPanel::OnGlobalRankingsClick() {
    // Without an answer there is nothing to show, so the click is ignored without sound or event.
    if (!_globalRank) {
        return;
    }
    if (sendEvent) {
        sendEvent("show_global_rankings", {});
    }
    PlayClick();
    if (globalStatsPanel) {
        globalStatsPanel->Show(_globalRank);
    }
}

void GameOverPanel::OnShareScoreClick() {
    if (!_globalRank) {
        return;
    }
    PlayClick();
    if (scoreSharer) {
        scoreSharer->Share(_globalRank->ShareId, _score,
                           _globalRank->Comparison24h.HigherThanPercent);
    }
}

void GameOverPanel::OnPlayClick() {
    PlayClick();
    gameController->RestartGame();
}

void GameOverPanel::PlayClick() const {
    if (_audioController) {
        _audioController->PlayClickUi();
    }
}

void GameOverPanel::PlaySpin() const {
    if (_audioController) {
        _audioController->PlaySpin();
    }
}

}  // namespace kolbrisk::scores
