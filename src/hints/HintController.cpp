#include "hints/HintController.h"

#include "ads/AdProvider.h"
#include "hints/HintButton.h"
#include "hints/HintCountManager.h"
#include "hints/HintRewardDialog.h"
#include "hints/NoAdDialog.h"
#include "hints/NoHintsLeftDialog.h"
#include "shell/AudioController.h"
#include "shell/GameEngine.h"
#include "stats/StatsSender.h"

namespace kolbrisk::hints {

void HintController::Awake() {
    _audioController = &shell::AudioController::Get();
    _gameEngine = &shell::GameEngine::Get();
    _adProvider = &ads::AdProvider::Get();
    _statsSender = stats::StatsSender::Find();
}

void HintController::Start() {
    hintButton->UpdateCount();
}

void HintController::Update() {
    if (_gameEngine->hintCountManager->GetCount() == 0 && _rewardAdLoadingEnabled &&
        !_adProvider->RewardedAdIsLoaded() && !_adProvider->RewardedAdIsLoading()) {
        _adProvider->LoadRewardedAd();
    }
}

void HintController::WatchRewardedAd() {
    StartRoutine(WatchRoutine());
}

engine::Routine HintController::WatchRoutine() {
    _rewardAdLoadingEnabled = false;
    _rewarded = false;
    // Closing a dialog that is not open would let go of the backdrop it never took.
    if (noHintsLeftDialog->visible) {
        noHintsLeftDialog->Close();
    }
    co_await engine::WaitWhile{[this] { return noHintsLeftDialog->visible; }};
    if (!_adProvider->RewardedAdIsLoaded()) {
        if (_statsSender) {
            _statsSender->Event("rewarded_ad_not_ready");
        }
        noAdDialog->Show();
        _rewardAdLoadingEnabled = true;
        co_return;
    }
    if (_statsSender) {
        _statsSender->Event("ad_rewarded");
    }
    _status = _adProvider->ShowRewardedAd(this);
    const std::shared_ptr<ads::RewardedAdStatus> status = _status;
    engine::WaitWhile showing{
        [status] { return status->Status == ads::RewardedAdStatusEnum::SHOWING; }};
    co_await showing;
    if (_rewarded) {
        hintRewardDialog->Show();
    }
    _status.reset();
    _rewardAdLoadingEnabled = true;
}

void HintController::OnRewarded() {
    _gameEngine->hintCountManager->IncreaseHints(HINTS_PER_REWARD);
    hintButton->UpdateCount();
    _rewarded = true;
    if (_statsSender) {
        _statsSender->Event("rewarded_hints");
    }
}

void HintController::Disable() {
    hintButton->Disable();
}

void HintController::ApplyHint() {
    _applyingHints = true;
}

}  // namespace kolbrisk::hints
