#include "shell/MainMenuController.h"

#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "shell/AboutPanel.h"
#include "shell/AskForRateDialog.h"
#include "shell/AskForRateManager.h"
#include "shell/AudioController.h"
#include "shell/Buttons.h"
#include "shell/ChallengeGame.h"
#include "shell/DailyGame.h"
#include "shell/GameEngine.h"
#include "shell/Gdpr.h"
#include "shell/Logo.h"
#include "shell/PlayButton.h"
#include "shell/SettingsDialog.h"
#include "shell/TimedLocks.h"
#include "stats/StatsSender.h"

namespace kolbrisk::shell {

void MainMenuController::Awake() {
    _gameEngine = &GameEngine::Get();
    _audioController = &AudioController::Get();
    _gdpr = &Gdpr::Get();
    _statsSender = &stats::StatsSender::Get();
    _timedLocks = &TimedLocks::Get();
}

void MainMenuController::ShowScene(SceneName prevScene) {
    StartRoutine(ShowRoutine(prevScene));
}

void MainMenuController::HideScene(SceneName, std::shared_ptr<HideSceneContext> context) {
    StartRoutine(HideRoutine(std::move(context)));
}

engine::Routine MainMenuController::ShowRoutine(SceneName prevScene) {
    _arriving = true;
    if (prevScene == SceneName::None) {
        logo->ShowStartup();
        const double until = world().time().time + STARTUP_PRESENTATION_SECONDS;
        co_await engine::WaitUntil{
            [this, until] { return _arrivalCut || world().time().time >= until; }};
    } else {
        logo->ShowFromTop();
    }
    buttons->Show();
    playButton->Show();
    if (_arrivalCut) {
        // Cut before the row came: it comes already in place.
        buttons->FinishShow();
        CutArrival();
    }
}

// The player has seen the presentation before and wants to play: a tap ends it. While the
// routine still waits on the logo, it wakes this very frame and comes back here. A row already
// on its way keeps sliding: the tap may be aimed at one of its buttons, which must not jump
// from under the finger.
void MainMenuController::CutArrival() {
    _arrivalCut = true;
    if (!playButton->Appearing()) {
        return;
    }
    logo->FinishShow();
    playButton->FinishShow();
    _arriving = false;
}

// A tap whose press came while Play was hidden or still faint was not aimed at it: it shows
// the button and starts nothing. A press and release in one frame reach the button before this
// frame's Update has looked.
bool MainMenuController::PressSawPlay() const {
    return world().input().PointerPressed() ? playButton->Seen() : _pressSawPlay;
}

// The context is taken by value, so the coroutine's frame keeps it alive across both waits.
engine::Routine MainMenuController::HideRoutine(std::shared_ptr<HideSceneContext> context) {
    logo->Hide();
    buttons->Hide();
    playButton->Hide();
    co_await engine::WaitForSeconds{0.25};
    // The next scene may appear at 0.25 seconds, over the exit animations; unloading waits until
    // 0.75, after the 0.5-second exits of the logo and play button.
    context->CanShowNextScene = true;
    co_await engine::WaitForSeconds{0.5};
    context->CanUnloadScene = true;
}

void MainMenuController::Update() {
    if (world().input().PointerPressed()) {
        _pressSawPlay = playButton->Seen();
        if (_arriving && !playButton->Hiding()) {
            CutArrival();
        }
    }
    if (_arriving && playButton->Ready()) {
        _arriving = false;
    }
    if (_gdpr->ConsentDialogMustBeDisplayed && adConsentDialog && !adConsentDialog->visible) {
        _statsSender->Event("ad_consent");
        adConsentDialog->Show();
    }
    // The challenge first: a prompt shown as the menu is left would go with it.
    OpenChallenge();
    HandleRateAsking();
    if (aboutPanel && aboutPanel->IsVisible()) {
        _gameEngine->HoldBackThisFrame();
    }
    // A quick key tap can go down and up within one frame: it counts as well as a held key.
    const engine::Input& input = world().input();
    if (input.BackPressed() || input.BackHeld()) {
        OnBackClick();
    }
}

// Decided once a run, at the first menu frame in which adverts are allowed: by then the player
// has settled the consent question, so the two prompts never meet.
void MainMenuController::HandleRateAsking() {
    if (_handledRateAsking || !_gdpr->CanLoadAd || _gameEngine->scenesManager->Blocked()) {
        return;
    }
    AskForRateManager& manager = *_gameEngine->askForRateManager;
    if (manager.CanAskForRate() && askForRateDialog && !askForRateDialog->storePageUrl.empty()) {
        askForRateDialog->Show();
    }
    _handledRateAsking = true;
    manager.DontAskAgainInThisSession();
}

void MainMenuController::OnPlayButtonClick() {
    if (!PressSawPlay() || playButton->Hiding() || !_timedLocks->CanLock("button_click", 0.5f)) {
        return;
    }
    _audioController->PlayClickUi();
    _gameEngine->StartGame();
}

// A game started by a challenge link opens it as soon as the consent question is settled.
void MainMenuController::OpenChallenge() {
    ChallengeGame* challenge = ChallengeGame::Find();
    if (!challenge || _gdpr->ConsentDialogMustBeDisplayed || _gameEngine->scenesManager->Blocked()) {
        return;
    }
    if (const auto game = challenge->Take()) {
        _gameEngine->StartChallenge(game->first, game->second);
    } else if (challenge->TakeFailure() && challengeMessage) {
        StartRoutine(ShowChallengeFailed());
    }
}

engine::Routine MainMenuController::ShowChallengeFailed() {
    // Said where it can be read: not under the rating prompt that may open in the same frame.
    co_await engine::WaitWhile{[this] { return _gameEngine->openDialogs.Top() != nullptr; }};
    challengeMessage->node().SetActive(true);
    co_await engine::WaitForSeconds{CHALLENGE_MESSAGE_SECONDS};
    challengeMessage->node().SetActive(false);
}

void MainMenuController::OnDailyClick() {
    if (!_timedLocks->CanLock("button_click", 0.5f)) {
        return;
    }
    _audioController->PlayClickUi();
    DailyGame* daily = DailyGame::Find();
    if (daily && daily->GetState() == DailyGame::State::Ready) {
        _gameEngine->StartGame(daily->Seed());
    } else if (daily) {
        daily->Refresh();
    }
}

void MainMenuController::OnSettingsClick() {
    if (!_timedLocks->CanLock("button_click", 0.5f)) {
        return;
    }
    _audioController->PlayClickUi();
    settingsDialog->Show(true, adConsentDialog.get());
}

void MainMenuController::OnAboutClick() {
    if (!_timedLocks->CanLock("button_click", 0.5f)) {
        return;
    }
    _audioController->PlayClickUi();
    buttons->SlideTo(-1);
    playButton->SlideTo(-1);
    aboutPanel->Show();
}

void MainMenuController::OnAboutCloseClick() {
    if (!_timedLocks->CanLock("about_close", 0.5f)) {
        return;
    }
    _audioController->PlayClickUi();
    buttons->SlideTo(0);
    playButton->SlideTo(0);
    aboutPanel->Hide();
}

void MainMenuController::OnBackClick() {
    // Update calls this in each frame that BackHeld is true; without the lock, one press could
    // close a dialog and quit the app a frame later.
    if (!_timedLocks->CanLock("back", 0.5f)) {
        return;
    }
    if (_gameEngine->openDialogs.HandleBack()) {
        return;
    }
    if (aboutPanel->IsVisible()) {
        OnAboutCloseClick();
    } else {
        world().platform().Quit();
    }
}

}  // namespace kolbrisk::shell
