#include "game/BoardCaption.h"

#include "engine/Text.h"
#include "engine/World.h"

namespace kolbrisk::game {

// At the start rather than on creation: the card is linked after the component is made.
void BoardCaption::Start() {
    Hide();
}

void BoardCaption::Update() {
    const double now = world().time().time;
    if (_pending && (!boardAtRest || boardAtRest())) {
        if (text) {
            text->text = *_pending;
        }
        _pending.reset();
        _shownAt = now;
        if (card) {
            card->SetActive(true);
        }
        return;
    }
    // The player's next move, or the game's end, takes the line away early.
    if (Showing() && (now - _shownAt >= showSeconds || (boardAtRest && !boardAtRest()))) {
        Hide();
    }
}

void BoardCaption::Show(const std::string& line) {
    _pending = line;
}

void BoardCaption::Hide() {
    if (card) {
        card->SetActive(false);
    }
}

}  // namespace kolbrisk::game
