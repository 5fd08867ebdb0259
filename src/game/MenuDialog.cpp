// The menu's show and its way to the restart confirmation.
#include "game/MenuDialog.h"

#include "engine/Button.h"
#include "game/RestartDialog.h"
#include "game/TutorialController.h"
#include "shell/AudioController.h"

namespace kolbrisk::game {

void MenuDialog::Show() {
    BaseDialog::Show();
    if (restartButton) {
        restartButton->interactable = !(tutorialController && tutorialController->tutorialEnabled);
    }
}

void MenuDialog::RestartBoard() {
    _audioController->PlayClickUi();
    restartDialog->Show();
    Close();
}

}  // namespace kolbrisk::game
