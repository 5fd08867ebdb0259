// The spinner's grow, turn and shrink.
#include "game/WaitIndicator.h"

#include <stdexcept>

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Tweens.h"

namespace kolbrisk::game {

using engine::Ease;

namespace {
constexpr double SCALE_SECONDS = 0.25;
}

void WaitIndicator::Awake() {
    _spriteRenderer = node().GetComponent<engine::Sprite>();
    if (!_spriteRenderer) {
        throw std::logic_error("Wait indicator needs a sprite");
    }
}

// One degree per frame, clockwise as seen on the screen.
void WaitIndicator::Update() {
    // Tied to frames, not time: at 60 frames a second a full turn takes 6 s. The angle keeps
    // falling below -360 until Show resets it.
    node().rotation -= 1;
}

void WaitIndicator::Show() {
    node().SetActive(true);
    node().localScale = {0, 0, 1};
    node().rotation = 0;
    // A shrink still running would write the same scale as the new growth.
    _scale.Kill();
    _scale = engine::DOScale(node(), {1, 1, 1}, SCALE_SECONDS).SetEase(Ease::InQuad);
}

engine::Routine WaitIndicator::Hide() {
    _scale.Kill();
    // Starts from the present scale, so hiding halfway through the growth does not jump to full
    // size first.
    _scale = engine::DOScale(node(), {0, 0, 1}, SCALE_SECONDS).SetEase(Ease::InQuad);
    co_await _scale;
    node().SetActive(false);
}

}  // namespace kolbrisk::game
