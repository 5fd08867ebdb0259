// The confirmation of a restart in the middle of a game: confirming throws the current game away
// and starts a new one once the dialog has slid out.
#pragma once

#include "shell/BaseDialog.h"

namespace kolbrisk::game {

class GameController;

class RestartDialog : public shell::BaseDialog {
public:
    // Scene link.
    GameController* gameController = nullptr;

    // The confirm button.
    void Restart();
};

}  // namespace kolbrisk::game
