// The hint feature of the game screen: keeps a rewarded advert coming while the player has no
// hints, and runs the offer to watch one for three more. Asking for a hint does nothing yet:
// the press, swap and level handlers are empty and no hint is ever taken.
#pragma once

#include <memory>

#include "ads/RewardedAdStatus.h"
#include "ads/RewardedListener.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace kolbrisk::ads {
class AdProvider;
}
namespace kolbrisk::game {
class SceneController;
}
namespace kolbrisk::rules {
class MoveController;
}
namespace kolbrisk::shell {
class AudioController;
class GameEngine;
}  // namespace kolbrisk::shell
namespace kolbrisk::stats {
class StatsSender;
}

namespace kolbrisk::hints {

class HintButton;
class HintRewardDialog;
class NoAdDialog;
class NoHintsLeftDialog;

class HintController : public engine::Component, public ads::RewardedListener {
public:
    static constexpr int HINTS_PER_REWARD = 3;

    // Scene links.
    HintButton* hintButton = nullptr;
    NoHintsLeftDialog* noHintsLeftDialog = nullptr;
    HintRewardDialog* hintRewardDialog = nullptr;
    NoAdDialog* noAdDialog = nullptr;
    rules::MoveController* moveController = nullptr;
    game::SceneController* sceneController = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The offer in the no-hints-left dialog.
    void WatchRewardedAd();
    void OnRewarded() override;
    void Disable();
    void ApplyHint();

    void OnHintButtonClick() {}
    void StartedSwap() {}
    void LevelStarted() {}
    void SwapFinished() {}
    void UpdateButtonEnabled() {}

    bool RewardAdLoadingEnabled() const { return _rewardAdLoadingEnabled; }

private:
    engine::Routine WatchRoutine();

    shell::AudioController* _audioController = nullptr;
    shell::GameEngine* _gameEngine = nullptr;
    ads::AdProvider* _adProvider = nullptr;
    stats::StatsSender* _statsSender = nullptr;
    std::shared_ptr<ads::RewardedAdStatus> _status;
    bool _rewardAdLoadingEnabled = true;
    bool _rewarded = false;
    bool _applyingHints = false;
};

}  // namespace kolbrisk::hints
