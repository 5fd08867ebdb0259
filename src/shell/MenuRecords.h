// The main menu's line of records: the player's best score, and that a game is saved and waiting
// (the play button resumes it), read each time the menu is shown.
#pragma once

#include "engine/Component.h"
#include "engine/Node.h"
#include "game/GameSaveFileManager.h"

namespace kolbrisk::engine {
class Text;
}

namespace kolbrisk::shell {

class MenuRecords : public engine::Component {
public:
    // Scene values: the two lines, and the board a saved game must fit to count.
    engine::Ref<engine::Text> bestText;
    engine::Ref<engine::Text> savedGameText;
    game::GameSaveFileManager::BoardSettings board;

    void Start() override;
    // Reads the records again; a line with nothing to say is hidden.
    void Refresh();
};

}  // namespace kolbrisk::shell
