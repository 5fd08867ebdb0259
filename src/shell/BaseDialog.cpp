#include "shell/BaseDialog.h"

#include <stdexcept>

#include "engine/RectTransform.h"
#include "engine/Tween.h"
#include "shell/AudioController.h"
#include "shell/DialogBackdrop.h"
#include "shell/GameEngine.h"
#include "shell/RectTransformExtensions.h"
#include "shell/TweenExtensions.h"

namespace kolbrisk::shell {

using engine::Ease;

void BaseDialog::Awake() {
    _gameEngine = &GameEngine::Get();
    _gameEngineRef = engine::Ref<GameEngine>(_gameEngine);
    _audioController = &AudioController::Get();
    _rectTransform = node().GetComponent<engine::RectTransform>();
    if (!_rectTransform) {
        throw std::logic_error("A dialog needs a RectTransform on its node");
    }
}

void BaseDialog::Show() {
    visible = true;
    closing = false;
    node().SetActive(true);
    _gameEngine->GamePlayBlocked = true;
    _gameEngine->openDialogs.Opened(*this);
    // Starts one slide distance below the resting place: with slideY 1 the vertical anchors go
    // from -1 and 0 to 0 and 1.
    _rectTransform->anchorMin = {0, -slideY};
    _rectTransform->anchorMax = {1, 1 - slideY};
    DOAnchorsBy(*_rectTransform, {0, slideY}, showDuration, Ease::OutCubic);
    if (showBackdrop) {
        dialogBackdrop->Show(*this);
    }
}

void BaseDialog::Close() {
    if (closing) {
        return;
    }
    if (!silentClose) {
        _audioController->PlayClickUi();
    }
    // Set before the routine starts, so a second Close during the slide neither clicks nor slides
    // again.
    closing = true;
    _gameEngine->openDialogs.Closing(*this);
    StartRoutine(CloseRoutine());
}

void BaseDialog::OnBack() {
    if (closeableOnBackdrop) {
        Close();
    }
}

// The engine may go first when the whole world is torn down; the weak reference says so.
void BaseDialog::OnDestroy() {
    GameEngine* gameEngine = _gameEngineRef.get();
    if (!visible || !gameEngine) {
        return;
    }
    gameEngine->openDialogs.Closing(*this);
    if (gameEngine->openDialogs.Top() == nullptr) {
        gameEngine->GamePlayBlocked = false;
    }
}

engine::Routine BaseDialog::CloseRoutine() {
    const engine::Tween slide =
        DOAnchorsBy(*_rectTransform, {0, -slideY}, showDuration, Ease::InCubic);
    if (showBackdrop) {
        // The backdrop finishes fading out together with the slide.
        const double lead = showDuration - dialogBackdrop->showDuration;
        // A slide of 0.35 s with a backdrop fade of 0.25 s waits 0.1 s; a fade as long as the
        // slide or longer starts at once.
        if (lead > 0) {
            co_await engine::WaitForSeconds{lead};
        }
        dialogBackdrop->Hide();
    }
    engine::WaitWhile sliding{[slide] { return IsActiveAndPlaying(slide); }};
    co_await sliding;
    // Deactivated only after the slide, or the panel would vanish midway.
    node().SetActive(false);
    _gameEngine->GamePlayBlocked = false;
    visible = false;
}

}  // namespace kolbrisk::shell
