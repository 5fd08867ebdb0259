#include "game/GameRoot.h"

#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/Tweens.h"
#include "engine/World.h"

namespace kolbrisk::game {

void GameRoot::Awake() {
    const engine::Camera& camera = world().camera();
    _slideX = 2 * 1.1f * camera.halfHeight * camera.Aspect();
    _restX = node().localPosition.x;
    node().localPosition.x += _slideX;
}

void GameRoot::Show() {
    SlideTo(_restX, engine::Ease::OutCubic);
}

void GameRoot::Hide() {
    SlideTo(_restX + _slideX, engine::Ease::InCubic);
}

// Aimed at the two places rather than by one slide's distance, so a slide that stops another
// half-way still ends where it should.
void GameRoot::SlideTo(float x, engine::Ease ease) {
    _slide.Kill();
    _slide = engine::DOLocalMoveX(node(), x, SLIDE_SECONDS).SetEase(ease);
}

}  // namespace kolbrisk::game
