#include "game/BoardCaption.h"

#include <algorithm>
#include <string_view>

#include "engine/Sprite.h"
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
        if (plate) {
            const auto lines = 1 + std::count(_pending->begin(), _pending->end(), '\n');
            plate->size.y =
                std::max(PLATE_HEIGHT, PLATE_MARGIN + LINE_HEIGHT * static_cast<float>(lines));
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

std::string BoardCaption::Wrap(const std::string& text, size_t maxChars) {
    std::string out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string_view line(text.data() + start, end - start);
        while (line.size() > maxChars) {
            // The last break within reach, kept on the line it ends; none: a hard break.
            const size_t at = line.substr(0, maxChars).find_last_of(" -/\\");
            const size_t cut = at == std::string_view::npos || at == 0 ? maxChars : at + 1;
            std::string_view head = line.substr(0, cut);
            if (head.back() == ' ') {
                head.remove_suffix(1);
            }
            out.append(head).push_back('\n');
            line.remove_prefix(cut);
        }
        out.append(line);
        if (end == text.size()) {
            break;
        }
        out.push_back('\n');
        start = end + 1;
    }
    return out;
}

void BoardCaption::Show(const std::string& line) {
    _pending = Wrap(line, LINE_CHARS);
}

void BoardCaption::Hide() {
    if (card) {
        card->SetActive(false);
    }
}

}  // namespace kolbrisk::game
