// The main menu's line about the link the game was opened with: a challenge or a replay that
// could not be fetched, because the player is offline or the site has no such game. The menu
// opens as usual beneath it.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "shell/ChallengeGame.h"

namespace kolbrisk::engine {
class Text;
}

namespace kolbrisk::shell {

// On a child of the title's node, which it fades in and out with.
class LinkNotice : public engine::Component {
public:
    engine::Ref<engine::Text> caption;
    // Why the replay link opened the menu instead (scene value); empty when it did not.
    std::string replayNotice;

    void Awake() override;
    // Follows the challenge's state (the text is set only when it changes) and the title's fade.
    void Update() override;

    // What the line says for a challenge in `state`; empty when there is nothing to say.
    static std::string Caption(ChallengeGame::State state);

private:
    const engine::Text* _title = nullptr;
    float _alpha = -1;
};

}  // namespace kolbrisk::shell
