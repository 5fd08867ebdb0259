// The main menu's line of records: the player's best score, and that a game is saved and waiting
// (the play button resumes it), read each time the menu is shown.
#pragma once

#include <functional>
#include <optional>

#include "engine/Component.h"
#include "engine/Node.h"

namespace kolbrisk::engine {
class Storage;
class Text;
}  // namespace kolbrisk::engine

namespace kolbrisk::shell {

class MenuRecords : public engine::Component {
public:
    // Scene values: the two lines, and the score of the saved game that the play button would
    // resume, or none (read from the app's storage each time; empty: no saved game is shown).
    engine::Ref<engine::Text> bestText;
    engine::Ref<engine::Text> savedGameText;
    std::function<std::optional<int>(engine::Storage&)> savedGameScore;

    void Start() override;
    // Reads the records again; a line with nothing to say is hidden.
    void Refresh();
};

}  // namespace kolbrisk::shell
