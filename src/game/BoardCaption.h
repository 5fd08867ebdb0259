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
class Sprite;
class Text;
}  // namespace kolbrisk::engine

namespace kolbrisk::game {

// On the caption's node in the board's space; its child `card` (the panel and the text) is
// inactive while nothing is said.
class BoardCaption : public engine::Component {
public:
    // Scene values and links.
    engine::Node* card = nullptr;
    // The card's panel: it grows with the lines of a long caption.
    engine::Sprite* plate = nullptr;
    engine::Ref<engine::Text> text;
    double showSeconds = 4;  // game seconds
    // Whether the board waits for the player; none: at once.
    std::function<bool()> boardAtRest;

    void Start() override;
    void Update() override;

    // The characters of a line that fit on the card across the board.
    static constexpr size_t LINE_CHARS = 32;
    // Plate heights in board cells: the smallest, and what each line adds to the margin.
    static constexpr float PLATE_HEIGHT = 1.0f;
    static constexpr float PLATE_MARGIN = 0.3f;
    static constexpr float LINE_HEIGHT = 0.35f;

    // `text` with every line longer than `maxChars` broken, after a space, a hyphen or a path separator
    // where one lies in reach, else at `maxChars`: a file path has no spaces to break at.
    static std::string Wrap(const std::string& text, size_t maxChars);

    // Says `line` (broken to fit the card) as soon as the board is at rest.
    void Show(const std::string& line);
    void Hide();
    bool Showing() const { return card && card->ActiveSelf(); }

private:
    std::optional<std::string> _pending;
    double _shownAt = 0;
};

}  // namespace kolbrisk::game
