// The in-game menu: go on playing, restart the board (through its confirmation) or leave for the
// main menu. Restarting is not offered while the tutorial runs.
#pragma once

#include "shell/BaseDialog.h"

namespace kolbrisk::engine {
class Button;
}

namespace kolbrisk::game {

class RestartDialog;
class TutorialController;

class MenuDialog : public shell::BaseDialog {
public:
    // Scene links.
    TutorialController* tutorialController = nullptr;
    RestartDialog* restartDialog = nullptr;
    engine::Button* restartButton = nullptr;

    void Show() override;
    // The restart button: asks for confirmation in its own dialog and closes the menu.
    void RestartBoard();
};

}  // namespace kolbrisk::game
