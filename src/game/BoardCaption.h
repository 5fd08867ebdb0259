// A short caption over the board's top rows that explains what just happened on it (an advance,
// the combo-point row, a barrier). It waits until the board is the player's again, so it never
// competes with the animations it explains, then stays a few seconds or until the next move; a
// newer one replaces an older one.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"

namespace kolbrisk::engine {
class Text;
}

namespace kolbrisk::game {

// On the caption's node in the board's space; its child `card` (the panel and the text) is
// inactive while nothing is said.
class BoardCaption : public engine::Component {
public:
    // Scene values and links.
    engine::Node* card = nullptr;
    engine::Ref<engine::Text> text;
    double showSeconds = 4;  // game seconds
    // Whether the board waits for the player; none: at once.
    std::function<bool()> boardAtRest;

    void Start() override;
    void Update() override;

    // Says `line` as soon as the board is at rest.
    void Show(const std::string& line);
    void Hide();
    bool Showing() const { return card && card->ActiveSelf(); }

private:
    std::optional<std::string> _pending;
    double _shownAt = 0;
};

}  // namespace kolbrisk::game
