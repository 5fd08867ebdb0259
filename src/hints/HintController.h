// The hint feature of the game screen. A press with hints left spends one and shows the swap
// the solver's strongest strategy would play: both tiles framed and the tutorial's finger
// drawing the drag, until the player moves. A press with none left offers a rewarded advert
// for three more, and while none are left the controller keeps such an advert coming. A hint
// only shows: the player's move is recorded as any other.
#pragma once

#include <cstddef>
#include <memory>

#include "ads/RewardedAdStatus.h"
#include "ads/RewardedListener.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"

namespace kolbrisk::ads {
class AdProvider;
}
namespace kolbrisk::game {
class AdvanceController;
class Barrier;
class BarrierPoints;
class GameController;
class SceneController;
class TutorialController;
class TutorialFinger;
}  // namespace kolbrisk::game
namespace kolbrisk::core {
class RaisedTileDesignator;
}  // namespace kolbrisk::core

namespace kolbrisk::rules {
class Grid;
class MoveController;
class Tile;
}  // namespace kolbrisk::rules
namespace kolbrisk::shell {
class AudioController;
class GameEngine;
}  // namespace kolbrisk::shell
namespace kolbrisk::solver {
class SwapsFinder;
}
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

    // Scene value: the solver's strategy whose pick a hint shows.
    int strategy = 6;

    // Scene links.
    HintButton* hintButton = nullptr;
    NoHintsLeftDialog* noHintsLeftDialog = nullptr;
    HintRewardDialog* hintRewardDialog = nullptr;
    NoAdDialog* noAdDialog = nullptr;
    rules::MoveController* moveController = nullptr;
    game::SceneController* sceneController = nullptr;
    game::GameController* gameController = nullptr;
    game::TutorialController* tutorialController = nullptr;
    rules::Grid* grid = nullptr;
    core::RaisedTileDesignator* raisedTileDesignator = nullptr;
    solver::SwapsFinder* swapsFinder = nullptr;
    // Shared with the tutorial, which never runs while a hint can be asked for.
    engine::Node* tileMarker1 = nullptr;
    engine::Node* tileMarker2 = nullptr;
    game::TutorialFinger* finger = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The offer in the no-hints-left dialog.
    void WatchRewardedAd();
    void OnRewarded() override;
    void Disable();
    void OnHintButtonClick();
    // A hint can be asked for: the board waits for the player's move in an ordinary game.
    bool CanAskForHint() const;
    bool HintShown() const { return _showing; }
    rules::Tile* HintTile1() const { return _hintTile1.get(); }
    rules::Tile* HintTile2() const { return _hintTile2.get(); }

    bool RewardAdLoadingEnabled() const { return _rewardAdLoadingEnabled; }

private:
    engine::Routine WatchRoutine();
    bool ApplyHint();
    void FollowPlayer();
    void HideHint();
    void PlaceMarker(engine::Node* marker, const rules::Tile& tile) const;
    void UpdateButtonEnabled();

    shell::AudioController* _audioController = nullptr;
    shell::GameEngine* _gameEngine = nullptr;
    ads::AdProvider* _adProvider = nullptr;
    stats::StatsSender* _statsSender = nullptr;
    std::shared_ptr<ads::RewardedAdStatus> _status;
    bool _rewardAdLoadingEnabled = true;
    bool _rewarded = false;
    // The hint on the board, and the moves recorded when it was given: one more is the
    // player's move, which ends it.
    engine::Ref<rules::Tile> _hintTile1;
    engine::Ref<rules::Tile> _hintTile2;
    size_t _movesAtHint = 0;
    bool _showing = false;
    bool _fingerShown = false;
    bool _buttonEnabled = true;
};

}  // namespace kolbrisk::hints
