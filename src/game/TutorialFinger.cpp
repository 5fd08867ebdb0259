// The finger's loop: fade in at the start, slide along the path at half a second per cell, fade
// out, repeat.
#include "game/TutorialFinger.h"

#include <cmath>
#include <stdexcept>

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Tweens.h"

namespace kolbrisk::game {

using engine::Ease;

namespace {

constexpr double FADE_SECONDS = 0.2;
constexpr double SECONDS_PER_CELL = 0.5;

engine::Sprite& ChildSprite(engine::Node& node, const char* name) {
    engine::Node* child = node.FindChild(name);
    engine::Sprite* sprite = child ? child->GetComponent<engine::Sprite>() : nullptr;
    // A missing child and a child without a sprite end in the same error, so callers can use the
    // reference without a check.
    if (!sprite) {
        throw std::logic_error(std::string("Tutorial finger has no sprite \"") + name + "\"");
    }
    return *sprite;
}

engine::Color Transparent(engine::Color c) {
    // Red, green and blue stay, so a fade changes the opacity alone.
    return {c.r, c.g, c.b, 0};
}

}  // namespace

void TutorialFinger::Awake() {
    _fingerRenderer = &ChildSprite(node(), "Finger");
    _shadowRenderer = &ChildSprite(node(), "Shadow");
    // Saved before the loop first runs, because the loop overwrites the sprites' colours and each
    // fade-in needs the scene's own as its goal.
    _fingerColor = _fingerRenderer->color;
    _shadowColor = _shadowRenderer->color;
    _fingerColorTransparent = Transparent(_fingerColor);
    _shadowColorTransparent = Transparent(_shadowColor);
}

void TutorialFinger::SetPath(engine::Vec2 start, engine::Vec2 end) {
    const engine::Vec3 now = node().localPosition;
    // The depth is kept from the node; only x and y come from the path. The finger itself moves
    // when the loop next reads these.
    _positionStart = {start.x, start.y, now.z};
    _positionEnd = {end.x, end.y, now.z};
}

void TutorialFinger::Show() {
    // Two loops at once would both drive this node and share the two tweens. Ending the old one
    // also makes each Show start from the path's beginning.
    StopLoop();
    node().SetActive(true);
    _loop = StartRoutine(Loop());
}

void TutorialFinger::Hide() {
    node().SetActive(false);
    StopLoop();
}

void TutorialFinger::StopLoop() {
    // The routine goes first: killed tweens count as no longer playing, which would end its wait
    // and let it start the next step.
    _loop.Stop();
    _tween1.Kill();
    _tween2.Kill();
}

engine::Routine TutorialFinger::Loop() {
    for (;;) {
        node().localPosition = _positionStart;
        // The first pass needs this, as the sprites still have their scene colours then.
        _fingerRenderer->color = _fingerColorTransparent;
        _shadowRenderer->color = _shadowColorTransparent;
        _tween1 =
            engine::DOColor(*_fingerRenderer, _fingerColor, FADE_SECONDS).SetEase(Ease::OutQuad);
        _tween2 =
            engine::DOColor(*_shadowRenderer, _shadowColor, FADE_SECONDS).SetEase(Ease::OutQuad);
        co_await engine::WaitWhile{
            [this] { return _tween1.IsActiveAndPlaying() || _tween2.IsActiveAndPlaying(); }};

        // The steps along both axes added up, which is the true length for a path in one row or
        // column. From (1, 2) to (5, 2) it is 4 + 0 = 4 cells, so the slide takes 2 s.
        const float cells = std::fabs(_positionEnd.x - _positionStart.x) +
                            std::fabs(_positionEnd.y - _positionStart.y);
        // _tween1 can be used again because the wait above has seen the fade end.
        _tween1 = engine::DOLocalMove(node(), _positionEnd, SECONDS_PER_CELL * cells)
                      .SetEase(Ease::InOutQuad);
        co_await engine::WaitWhile{[this] { return _tween1.IsActiveAndPlaying(); }};

        _tween1 = engine::DOColor(*_fingerRenderer, _fingerColorTransparent, FADE_SECONDS)
                      .SetEase(Ease::OutQuad);
        _tween2 = engine::DOColor(*_shadowRenderer, _shadowColorTransparent, FADE_SECONDS)
                      .SetEase(Ease::OutQuad);
        // The finger stays at the path's end until both sprites are invisible, so its jump back to
        // the start is not seen.
        co_await engine::WaitWhile{
            [this] { return _tween1.IsActiveAndPlaying() || _tween2.IsActiveAndPlaying(); }};
    }
}

}  // namespace kolbrisk::game
