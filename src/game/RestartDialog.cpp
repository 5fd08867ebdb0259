// Confirming a restart.
#include "game/RestartDialog.h"

#include "game/GameController.h"
#include "shell/AudioController.h"

namespace kolbrisk::game {

// Hands the restart to the game controller before closing, so gameController must be linked.
void RestartDialog::Restart() {
    _audioController->PlayClickUi();
    gameController->RestartBoard();
    Close();
}

}  // namespace kolbrisk::game
