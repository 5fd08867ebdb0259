/*
 * Show and Hide count the holders in _showCount, and only the steps between 0 and 1 start a fade.
 * Show can interrupt a running fade-out, while OnClick passes a tap to the dialog given to the
 * latest Show.
 */
#include "shell/DialogBackdrop.h"

#include <stdexcept>

#include "engine/RectTransform.h"
#include "engine/Tweens.h"
#include "shell/BaseDialog.h"
#include "shell/TweenExtensions.h"

namespace kolbrisk::shell {

void DialogBackdrop::Awake() {
    _image = node().GetComponent<engine::Image>();
    if (!_image) {
        throw std::logic_error("A dialog backdrop needs an Image on its node");
    }
}

void DialogBackdrop::Show(BaseDialog& dialog) {
    _currentDialog = &dialog;
    node().SetActive(true);
    if (_showCount != 0) {
        ++_showCount;
        return;
    }
    // A dialog opened while the last one's fade-out still runs: that fade would end by switching
    // the backdrop off under the new dialog.
    StopAllRoutines();
    _fadeOut.Kill();
    _image->color = invisibleColor;
    engine::DOColor(*_image, visibleColor, showDuration);
    _showCount = 1;
}

// Each call must pair with an earlier Show, since the fade-out starts only when the count lands
// exactly on 0.
void DialogBackdrop::Hide() {
    --_showCount;
    if (_showCount == 0) {
        StartRoutine(HideRoutine());
    }
}

void DialogBackdrop::OnClick() {
    BaseDialog* dialog = _currentDialog.get();
    if (dialog && dialog->closeableOnBackdrop && dialog->IsActiveAndEnabled()) {
        dialog->Close();
    }
}

engine::Routine DialogBackdrop::HideRoutine() {
    // The tween is kept in a member so that Show can kill it; stopping the routine alone would not
    // end the colour change.
    _fadeOut = engine::DOColor(*_image, invisibleColor, showDuration);
    const engine::Tween fade = _fadeOut;
    engine::WaitWhile fading{[fade] { return IsActiveAndPlaying(fade); }};
    co_await fading;
    node().SetActive(false);
}

}  // namespace kolbrisk::shell
