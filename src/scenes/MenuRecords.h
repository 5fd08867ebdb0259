// The main menu's line of records: the player's best score, and that a game is saved and waiting
// (the play button resumes it), read each time the menu is shown. It reads the game's save, so it
// sits above the game, with the scenes that join the menu to the game.
#pragma once

#include "engine/Component.h"
#include "engine/Node.h"
#include "game/GameSaveFileManager.h"

namespace kolbrisk::engine {
class Text;
}

namespace kolbrisk::scenes {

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

}  // namespace kolbrisk::scenes
