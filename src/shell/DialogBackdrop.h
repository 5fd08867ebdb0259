// The dimming layer behind the dialogs of a scene. Dialogs opened on top of each other share it:
// it fades in with the first and fades out only when the last one has let it go.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace kolbrisk::engine {
class Image;
}

namespace kolbrisk::shell {

class BaseDialog;

// On a full-screen image below the scene's dialogs; inactive while no dialog holds it.
class DialogBackdrop : public engine::Component {
public:
    // Scene values.
    float showDuration = 0.25f;  // seconds of each fade
    engine::Color invisibleColor{0, 0, 0, 0};
    engine::Color visibleColor{0, 0, 0, 0.6f};

    void Awake() override;
    // Takes the backdrop for a dialog, which becomes the one a tap on the backdrop closes.
    void Show(BaseDialog& dialog);
    // Lets it go; the last release fades it out.
    void Hide();
    // A tap on the backdrop: closes the dialog shown last when it allows that and is open.
    void OnClick();

    // How many dialogs hold the backdrop.
    int ShowCount() const { return _showCount; }

private:
    engine::Routine HideRoutine();

    int _showCount = 0;
    engine::Ref<BaseDialog> _currentDialog;
    engine::Image* _image = nullptr;
    engine::Tween _fadeOut;
};

}  // namespace kolbrisk::shell
