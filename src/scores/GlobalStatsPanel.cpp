// The statistics panel's slides, its period choice and the refresh of the chosen period.
#include "scores/GlobalStatsPanel.h"

#include <stdexcept>

#include "ads/InterstitialAdDisplayer.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Service.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "protocol/NumberFormat.h"
#include "scores/ComparePanel.h"
#include "scores/DistributionPanel.h"
#include "scores/PeriodButton.h"
#include "shell/AudioController.h"

namespace kolbrisk::scores {

using engine::Ease;

void GlobalStatsPanel::Awake() {
    _audioController = engine::FindService<shell::AudioController>("AudioController");
    _interstitialAdDisplayer = ads::InterstitialAdDisplayer::Find();
    _rect = node().GetComponent<engine::RectTransform>();
    if (!_rect) {
        throw std::logic_error("The statistics panel needs a RectTransform");
    }
    // The rest anchors are read before the first SlideTo, which works out every position from
    // them. Read after it, they would hold the parked position, and the panel would slide to a
    // place off the screen.
    _restAnchorMin = _rect->anchorMin;
    _restAnchorMax = _rect->anchorMax;
    SlideTo(1, 0, Ease::Linear);
    node().SetActive(false);
}

void GlobalStatsPanel::SetScore(int score, int maxNumber) {
    scoreText->text = protocol::NumberFormat::formatNumber(score);
    numberText->text = protocol::NumberFormat::formatNumber(maxNumber);
}

void GlobalStatsPanel::Show(std::shared_ptr<const protocol::GlobalRank> globalRank) {
    if (!globalRank) {
        return;
    }
    // Opened again while it was closing: the open wins.
    _closeRoutine.Stop();
    _globalRank = std::move(globalRank);
    node().SetActive(true);
    SetPeriod(1);
    SlideTo(0, SLIDE_SECONDS, Ease::OutQuad);
}

void GlobalStatsPanel::SetPeriod(int period) {
    _periodOption = period;
    button24h->SetSelected(period == 1);
    button7d->SetSelected(period == 2);
    // Anything but 1 and 2 counts as 28 days, matching the last branch in UpdateData, so the
    // marked button and the data shown agree.
    button28d->SetSelected(period != 1 && period != 2);
    UpdateData();
}

void GlobalStatsPanel::UpdateData() {
    if (!_globalRank) {
        return;
    }
    const protocol::GlobalRank& rank = *_globalRank;
    const bool day = _periodOption == 1;
    const bool week = _periodOption == 2;
    comparePanel->ShowComparison(day    ? rank.Comparison24h
                                 : week ? rank.Comparison7d
                                        : rank.Comparison28d);
    scoreDistributionPanel->ShowDistribution(day    ? rank.ScoreDistribution24h
                                             : week ? rank.ScoreDistribution7d
                                                    : rank.ScoreDistribution28d);
    numberDistributionPanel->ShowDistribution(day    ? rank.NumberDistribution24h
                                              : week ? rank.NumberDistribution7d
                                                     : rank.NumberDistribution28d);
    // The number grid sits right below the score grid, whose height follows its rows.
    auto& scores = *scoreDistributionPanel->node().GetComponent<engine::RectTransform>();
    auto& numbers = *numberDistributionPanel->node().GetComponent<engine::RectTransform>();
    numbers.anchoredPosition.y = scores.anchoredPosition.y - scores.sizeDelta.y - PANEL_GAP;
}

// Places the panel `above` parent heights over its rest, at once when `duration` is 0.
void GlobalStatsPanel::SlideTo(float above, double duration, Ease ease) {
    // An earlier slide is stopped even for an immediate placement; left running, it would go on
    // moving the anchors away from the new target.
    _slideMin.Kill();
    _slideMax.Kill();
    // Both anchors shift by the same amount, so the panel keeps its size: resting at 0 to 1, it
    // waits at 1 to 2 when `above` is 1.
    const engine::Vec2 min{_restAnchorMin.x, _restAnchorMin.y + above};
    const engine::Vec2 max{_restAnchorMax.x, _restAnchorMax.y + above};
    if (duration <= 0) {
        _rect->anchorMin = min;
        _rect->anchorMax = max;
        return;
    }
    _slideMin = engine::DOAnchorMin(*_rect, min, duration).SetEase(ease);
    _slideMax = engine::DOAnchorMax(*_rect, max, duration).SetEase(ease);
}

void GlobalStatsPanel::Close() {
    if (_audioController) {
        _audioController->PlayClickUi();
    }
    // A second press while closing still clicks but starts no second routine, which would restart
    // the slide or ask for another advert.
    if (_closeRoutine.IsRunning()) {
        return;
    }
    _closeRoutine = StartRoutine(CloseRoutine());
}

engine::Routine GlobalStatsPanel::CloseRoutine() {
    // A due advert shows instead of the slide; once it has closed the panel jumps above the
    // screen and is switched off.
    if (_interstitialAdDisplayer && _interstitialAdDisplayer->ShouldBeShown()) {
        co_await _interstitialAdDisplayer->ShowAndWait("global");
        SlideTo(1, 0, Ease::Linear);
        node().SetActive(false);
        co_return;
    }
    SlideTo(1, SLIDE_SECONDS, Ease::InQuad);
    // SlideTo returns at once, so the routine waits out the slide before hiding the panel. Show
    // stops the routine during this wait, which keeps a reopened panel from being switched off.
    co_await engine::WaitForSeconds{SLIDE_SECONDS};
    node().SetActive(false);
}

}  // namespace kolbrisk::scores
