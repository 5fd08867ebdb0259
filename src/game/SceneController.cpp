// The game scene's show, hide and exit sequences and its back key.
#include "game/SceneController.h"

#include "ads/InterstitialAdDisplayer.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "game/BarrierPoints.h"
#include "game/GameController.h"
#include "game/MenuDialog.h"
#include "game/SceneLayer.h"
#include "game/ScreenPositioner.h"
#include "game/TopHeader.h"
#include "game/WaitIndicator.h"
#include "rules/Grid.h"
#include "shell/AudioController.h"
#include "shell/GameEngine.h"
#include "shell/ScenesManager.h"
#include "shell/TimedLocks.h"

namespace kolbrisk::game {

// Runs the game scene's transitions as routines. Start hides everything; ShowScene launches a
// sequence that may play an advert, reveals the board, picks the game mode, starts the game and
// only then sets _sceneIsReady, which lets Update react to the back key. Leaving begins in
// ExitToMainMenu, which stops playback and asks the app for the main menu, while HideScene reports
// its progress through two flags in the shared context. _fastSceneHide links the two: set after an
// exit advert, it makes the hide skip its animation.
void SceneController::Awake() {
    _gameEngine = &shell::GameEngine::Get();
    _interstitialAdDisplayer = &ads::InterstitialAdDisplayer::Get();
    _timedLocks = &shell::TimedLocks::Get();
    _audioController = &shell::AudioController::Get();
}

void SceneController::Start() {
    _sceneIsReady = false;
    sceneLayer->Hide();
    canvas->SetActive(false);
    waitIndicator->node().SetActive(false);
    grid->node().SetActive(false);
    barrierPoints->Hide();
}

void SceneController::Update() {
    if (_sceneIsReady && world().input().BackPressed()) {
        OnBackClick();
    }
}

void SceneController::ShowScene(shell::SceneName) {
    StartRoutine(ShowSequence());
}

bool SceneController::ShouldWaitForInterstitial() const {
    // Waiting is worth it only for an advert that the pause allows once it has loaded.
    return !_interstitialAdDisplayer->ShownInPreviousSession() &&
           !_interstitialAdDisplayer->ShownInThisSession() &&
           _interstitialAdDisplayer->TimeToAd() <= ads::InterstitialAdDisplayer::READY_SECONDS;
}

// The day's board and a challenge's are what the player came for: no advert stands before them.
bool SceneController::MayShowInterstitial() const {
    return _gameEngine->prefsManager->GetTimesRun() >= TIMES_RUN_FOR_START_ADS &&
           !_gameEngine->DailySeed() && !_gameEngine->Challenge() &&
           _interstitialAdDisplayer->MayShowAtOpening();
}

engine::Routine SceneController::ShowSequence() {
    screenPositioner->Position();
    if (MayShowInterstitial()) {
        if (_interstitialAdDisplayer->ShouldBeShown()) {
            co_await engine::WaitForSeconds{0.25};
            co_await _interstitialAdDisplayer->ShowAtOpeningAndWait("start");
        } else if (ShouldWaitForInterstitial()) {
            co_await WaitForAd();
            if (_interstitialAdDisplayer->ShouldBeShown()) {
                co_await _interstitialAdDisplayer->ShowAtOpeningAndWait("start_w");
            }
        }
    }
    _interstitialAdDisplayer->GameOpened();
    grid->node().SetActive(true);
    grid->FadeInTileBackgrounds();
    co_await engine::WaitForSeconds{0.5};

    canvas->SetActive(true);
    screenPositioner->Position();
    topHeader->Hide();
    barrierPoints->Show();
    if (const std::optional<int32_t> daily = _gameEngine->DailySeed()) {
        gameController->PlayDaily(*daily);
    } else if (const auto challenge = _gameEngine->Challenge()) {
        gameController->PlayChallenge(challenge->first, challenge->second);
    }
    gameController->StartGame();
    _sceneIsReady = true;
    topHeader->ShowAnimation(0);
    barrierPoints->ShowAnimation(0);
}

engine::Routine SceneController::WaitForAd() {
    const double start = world().time().time;
    waitIndicator->Show();
    // Whichever comes first ends the wait: begun at 10.0 s, it stops at 12.0 s at the latest, or
    // as soon as an advert can be shown.
    co_await engine::WaitUntil{[this, start] {
        return world().time().time - start >= AD_WAIT_SECONDS ||
               _interstitialAdDisplayer->ShouldBeShown();
    }};
    co_await waitIndicator->Hide();
}

void SceneController::HideScene(shell::SceneName,
                                std::shared_ptr<shell::HideSceneContext> context) {
    // The routine holds its own share of the context, so the flags can still be set long after
    // this call has returned.
    StartRoutine(HideSequence(std::move(context)));
}

engine::Routine SceneController::HideSequence(std::shared_ptr<shell::HideSceneContext> context) {
    // The exit advert path has already hidden the board and canvas, so there is nothing to
    // animate; one frame still separates the two flags.
    if (_fastSceneHide) {
        context->CanShowNextScene = true;
        co_await engine::NextFrame{};
        context->CanUnloadScene = true;
        co_return;
    }
    topHeader->HideAnimation();
    barrierPoints->HideAnimation();
    co_await engine::WaitForSeconds{0.25};
    sceneLayer->ShowAnimation();
    co_await engine::WaitForSeconds{0.5};
    // Reached 0.75 s in, when the cover is 0.5 s into its 1 s fade; unloading is allowed at 1.15
    // s, with the fade nearly done.
    context->CanShowNextScene = true;
    co_await engine::WaitForSeconds{0.4};
    context->CanUnloadScene = true;
}

void SceneController::OnBackClick() {
    if (!_timedLocks->CanLock("back", 0.5f)) {
        return;
    }
    // An open dialog takes the key first, as on a phone: the restart question closes and the
    // menu under it stays.
    if (_gameEngine->openDialogs.HandleBack() || (closePanelOnBack && closePanelOnBack()) ||
        gameController->IsGameOver()) {
        return;
    }
    OnMenuButtonClick();
}

void SceneController::OnMenuButtonClick() {
    // This lock is separate from the back key's, so a back press must pass both before the menu
    // opens.
    if (!_timedLocks->CanLock("menu_click", 1)) {
        return;
    }
    _audioController->PlayClickUi();
    menuDialog->Show();
}

void SceneController::OnExitToMainMenuClick() {
    StartRoutine(ExitToMainMenu());
}

// The game is neither saved nor ended on the way out: a move still playing is dropped at the
// tap, so the save taken at the start of this turn is what the next opening of the game screen
// restores, whenever the player left.
engine::Routine SceneController::ExitToMainMenu() {
    gameController->StopPlayback();
    if (menuDialog->visible) {
        menuDialog->Close();
        co_await engine::WaitWhile{[this] { return menuDialog->visible; }};
    }
    if (_interstitialAdDisplayer->ShouldBeShown()) {
        co_await _interstitialAdDisplayer->ShowAndWait("menu");
        // Tells the later HideSequence to skip its animation, as the lines below hide the scene at
        // once.
        _fastSceneHide = true;
        canvas->SetActive(false);
        grid->node().SetActive(false);
        barrierPoints->Hide();
    }
    // A transition still finishing would turn the request away and leave a stopped board.
    co_await engine::WaitWhile{[this] { return _gameEngine->scenesManager->Blocked(); }};
    _gameEngine->OpenMainMenu();
}

}  // namespace kolbrisk::game
