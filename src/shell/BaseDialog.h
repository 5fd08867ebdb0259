// The behaviour every dialog of the app shares: it slides up into view from below over a dimming
// backdrop, blocks play on the board while it is open, and slides back down when closed.
#pragma once

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"

namespace kolbrisk::engine {
class RectTransform;
}

namespace kolbrisk::shell {

class AudioController;
class DialogBackdrop;
class GameEngine;

// On the dialog's panel, whose rectangle spans its parent (anchors 0 to 1 at rest). The panel's
// node is inactive while the dialog is hidden. Dialogs derive from this; one that extends
// Awake calls the base first.
class BaseDialog : public engine::Component {
public:
    // Scene values.
    engine::Ref<DialogBackdrop> dialogBackdrop;
    bool closeableOnBackdrop = true;  // a tap on the backdrop closes the dialog
    bool showBackdrop = true;
    float showDuration = 0.35f;  // seconds of the slide in and of the slide out
    float slideY = 1;            // slide distance, a fraction of the parent's height
    bool silentClose = false;    // closing plays no click

    bool closing = false;  // a close is under way
    bool visible = false;  // shown and not yet fully closed

    // Looks up the services and takes the panel's rectangle.
    void Awake() override;
    // Callers test `visible` first: showing a visible dialog is not guarded.
    virtual void Show();
    // Does nothing while a close is under way.
    virtual void Close();
    // The back key while this dialog is on top: closes it when a tap beside it would. A dialog
    // that wants an answer stays open unless it has one that the key can stand for.
    virtual void OnBack();
    // A dialog whose scene is left under it, open, must not leave the next screen blocked.
    void OnDestroy() override;

protected:
    GameEngine* _gameEngine = nullptr;
    AudioController* _audioController = nullptr;
    engine::RectTransform* _rectTransform = nullptr;

private:
    engine::Routine CloseRoutine();

    engine::Ref<GameEngine> _gameEngineRef;
};

}  // namespace kolbrisk::shell
