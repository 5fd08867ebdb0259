/*
 * Runs a hint from the press to its end, and the advert that refills the count. OnHintButtonClick
 * goes through ApplyHint, which stores the two tiles and the move count; from then on Update polls
 * that stored state through FollowPlayer until HideHint clears it. WatchRoutine runs beside this
 * over many frames, and OnRewarded reports back to it through a flag. Update also derives the
 * button's state, so other code need not switch it back on.
 */
#include "hints/HintController.h"

#include "ads/AdProvider.h"
#include "game/GameController.h"
#include "game/TutorialController.h"
#include "game/TutorialFinger.h"
#include "hints/HintButton.h"
#include "hints/HintRewardDialog.h"
#include "hints/NoAdDialog.h"
#include "hints/NoHintsLeftDialog.h"
#include "rules/Grid.h"
#include "rules/MoveController.h"
#include "rules/Tile.h"
#include "shell/AudioController.h"
#include "shell/GameEngine.h"
#include "solver/HintFinder.h"
#include "stats/StatsSender.h"

namespace kolbrisk::hints {

namespace {

// Between the cell backgrounds and the tiles, as the tutorial's frames: the tile stays readable.
constexpr float MARKER_DEPTH = 0.25f;

// The finger's path is in the board's space, one unit per cell.
engine::Vec2 CellOf(const rules::Tile& tile) {
    return {static_cast<float>(tile.X()), static_cast<float>(tile.Y())};
}

}  // namespace

void HintController::Awake() {
    _audioController = &shell::AudioController::Get();
    _gameEngine = &shell::GameEngine::Get();
    _adProvider = &ads::AdProvider::Get();
    _statsSender = stats::StatsSender::Find();
}

void HintController::Start() {
    // UpdateCount reads the manager that HintButton::Awake fetches, so that Awake must have run
    // before this.
    hintButton->UpdateCount();
}

void HintController::Update() {
    // Checked on every update: the loaded and loading tests stop a second request while one is
    // pending or ready, and the flag holds requests back while WatchRoutine is at work.
    if (_gameEngine->hintCountManager->GetCount() == 0 && _rewardAdLoadingEnabled &&
        !_adProvider->RewardedAdIsLoaded() && !_adProvider->RewardedAdIsLoading()) {
        _adProvider->LoadRewardedAd();
    }
    // Before the button's update, so that a hint taken down now frees the button in the same pass.
    FollowPlayer();
    UpdateButtonEnabled();
}

bool HintController::CanAskForHint() const {
    // The links are tested first, so a scene without a game or move controller answers no; a
    // missing tutorial controller counts as no tutorial.
    return gameController && moveController && !gameController->IsGameOver() &&
           !gameController->AutomaticPlay() &&
           !(tutorialController && tutorialController->tutorialEnabled) &&
           !moveController->blocked && !moveController->DraggedTile();
}

void HintController::OnHintButtonClick() {
    // Tested again although the button is disabled in these states: its state changes only in
    // Update, so a press can arrive before it has caught up.
    if (!CanAskForHint() || HintShown()) {
        return;
    }
    shell::HintCountManager& count = *_gameEngine->hintCountManager;
    if (count.GetCount() <= 0) {
        noHintsLeftDialog->Show();
        return;
    }
    // A board with no swap at all keeps the hint for a board that has one.
    if (ApplyHint()) {
        count.DecreaseOne();
        hintButton->UpdateCount();
    }
}

bool HintController::ApplyHint() {
    if (!swapsFinder || !grid || !gameController || !raisedTileDesignator) {
        return false;
    }
    const auto swap = solver::FindHint(
        *swapsFinder, {*grid, gameController->Core(), *raisedTileDesignator}, strategy);
    if (!swap) {
        return false;
    }
    _showing = true;
    _hintTile1 = swap->first;
    _hintTile2 = swap->second;
    // If 12 moves are recorded now, the hint stays while the size is 12 and goes at the first
    // FollowPlayer that finds another size.
    _movesAtHint = gameController->TurnsData().size();
    PlaceMarker(tileMarker1, *swap->first);
    PlaceMarker(tileMarker2, *swap->second);
    if (finger) {
        finger->SetPath(CellOf(*swap->first), CellOf(*swap->second));
        finger->Show();
        _fingerShown = true;
    }
    return true;
}

// The finger gives way while the player holds a tile and comes back if it is put back
// unswapped; the player's move, a new board or the game's end takes the hint away.
void HintController::FollowPlayer() {
    // With no hint up, the markers and the finger are left alone, as the tutorial uses the same
    // ones.
    if (!_showing) {
        return;
    }
    // The move count alone is not enough: a hint given before the first move and a new board both
    // have 0 moves, so the tile references are tested too.
    if (!_hintTile1 || !_hintTile2 || gameController->TurnsData().size() != _movesAtHint ||
        gameController->IsGameOver()) {
        HideHint();
        return;
    }
    const bool holding = moveController->DraggedTile() != nullptr || moveController->blocked;
    // Equal values mean the finger is in the wrong state: held and shown, or free and hidden. Show
    // and Hide are thus called on a change and not on every update.
    if (finger && holding == _fingerShown) {
        if (holding) {
            finger->Hide();
        } else {
            finger->Show();
        }
        _fingerShown = !holding;
    }
}

void HintController::HideHint() {
    _showing = false;
    _hintTile1 = nullptr;
    _hintTile2 = nullptr;
    for (engine::Node* marker : {tileMarker1, tileMarker2}) {
        if (marker) {
            marker->SetActive(false);
        }
    }
    if (finger && _fingerShown) {
        finger->Hide();
    }
    _fingerShown = false;
}

void HintController::PlaceMarker(engine::Node* marker, const rules::Tile& tile) const {
    if (!marker) {
        return;
    }
    const engine::Vec3 at = grid->CalculateLocalPosition(tile);
    marker->localPosition = {at.x, at.y, MARKER_DEPTH};
    marker->SetActive(true);
}

void HintController::UpdateButtonEnabled() {
    // A shown hint also disables the button, so a second hint cannot be spent on the same
    // position.
    const bool enabled = CanAskForHint() && !HintShown();
    if (enabled == _buttonEnabled) {
        return;
    }
    _buttonEnabled = enabled;
    if (enabled) {
        hintButton->Enable();
    } else {
        hintButton->Disable();
    }
}

void HintController::WatchRewardedAd() {
    StartRoutine(WatchRoutine());
}

engine::Routine HintController::WatchRoutine() {
    _rewardAdLoadingEnabled = false;
    // Cleared for each run, or a reward from an earlier advert would open the thanks dialog after
    // one that gave none.
    _rewarded = false;
    // Closing a dialog that is not open would let go of the backdrop it never took.
    if (noHintsLeftDialog->visible) {
        noHintsLeftDialog->Close();
    }
    // Holds back the advert, or the no-advert dialog, until this one is off the screen.
    co_await engine::WaitWhile{[this] { return noHintsLeftDialog->visible; }};
    if (!_adProvider->RewardedAdIsLoaded()) {
        if (_statsSender) {
            _statsSender->Event("rewarded_ad_not_ready");
        }
        noAdDialog->Show();
        // Both ways out of the routine must turn loading back on, or Update would never request
        // another advert.
        _rewardAdLoadingEnabled = true;
        co_return;
    }
    if (_statsSender) {
        _statsSender->Event("ad_rewarded");
    }
    _status = _adProvider->ShowRewardedAd(this);
    // The waiting lambda holds its own share of the status, so the object outlives a reset of the
    // member.
    const std::shared_ptr<ads::RewardedAdStatus> status = _status;
    engine::WaitWhile showing{
        [status] { return status->Status == ads::RewardedAdStatusEnum::SHOWING; }};
    co_await showing;
    // Set by OnRewarded while the advert was being shown; the hints are already added by now, and
    // only the thanks waited for the advert to end.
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
    // Keeps the remembered state true to the button. Without it UpdateButtonEnabled would see no
    // change and leave the button off; with it, the next Update enables the button again if a hint
    // can be asked for.
    _buttonEnabled = false;
}

}  // namespace kolbrisk::hints
