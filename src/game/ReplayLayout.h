// Fits the replay screen to the window: the board as large as the room between the header and
// the controls allows on an upright screen, and on a wide one the board at nearly the full
// height with the header and the controls in a column beside it, so that the scrubber never
// crosses the board and the score never touches the next tiles.
#pragma once

#include <utility>

#include "engine/Component.h"
#include "engine/Math.h"

namespace kolbrisk::engine {
class Canvas;
class Node;
class RectTransform;
}  // namespace kolbrisk::engine

namespace kolbrisk::rules {
class Grid;
}

namespace kolbrisk::game {

class ReplayLayout : public engine::Component {
public:
    // Canvas units kept clear around the header, the controls and the board.
    static constexpr float MARGIN = 24;

    // Scene links. The header and the controls are placed by this component: the header from
    // the top edge, the controls from the bottom edge.
    rules::Grid* grid = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* header = nullptr;
    engine::RectTransform* controls = nullptr;
    // Centred on the board: the combo banner.
    engine::Node* overBoard = nullptr;

    void Start() override { Fit(); }
    void Update() override;

    // The layout for the present screen; called again whenever the screen's size changes.
    void Fit();
    // Whether the header and the controls stand beside the board.
    bool Beside() const { return _beside; }
    // World units per board cell.
    float Scale() const { return _scale; }

private:
    std::pair<int, int> _fittedFor{0, 0};
    bool _beside = false;
    float _scale = 1;
};

}  // namespace kolbrisk::game
