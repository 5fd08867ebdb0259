// A combo point's two looks and the pop-in between them.
#include "game/BarrierPoint.h"

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Tweens.h"
#include "rules/AnimationSpeed.h"

namespace kolbrisk::game {

namespace {

engine::Node& MakeSquare(engine::Node& parent, const char* name, engine::Color color,
                         float cornerRadius, int sortingOrder) {
    engine::Node& square = parent.CreateChild(name);
    auto& sprite = square.AddComponent<engine::Sprite>();
    sprite.color = color;
    sprite.cornerRadius = cornerRadius;
    sprite.sortingOrder = sortingOrder;
    return square;
}

}  // namespace

void BarrierPoint::Awake() {
    BuildLooks();
}

// Built on first need too: a point made while a scene is being built wakes only afterwards.
void BarrierPoint::BuildLooks() {
    if (_empty) {
        return;
    }
    _empty = &MakeSquare(node(), "Empty", _look.emptyColor, _look.cornerRadius, 0);
    _filled = &MakeSquare(node(), "Filled", _look.filledColor, _look.cornerRadius, 1);
    _filled->SetActive(false);
}

void BarrierPoint::Fill(float delay) {
    BuildLooks();
    filled = true;
    filling = true;
    _fill = StartRoutine(FillAnimation(delay));
}

engine::Routine BarrierPoint::FillAnimation(float delay) {
    const double s = rules::AnimationSpeed::Of(animationSpeed);
    _filled->SetActive(true);
    _filled->localScale = {0, 0, 0};
    _grow = engine::DOScale(*_filled, {1, 1, 1}, 0.5 / s)
                .SetDelay(delay)
                .SetEase(engine::Ease::OutExpo);
    co_await _grow;
    _empty->SetActive(false);
    filling = false;
}

void BarrierPoint::Empty() {
    BuildLooks();
    // A new game may empty the row while a point is still popping in; without this the
    // abandoned animation would later hide the empty look and leave no point at all.
    _fill.Stop();
    _grow.Kill();
    filling = false;
    _empty->SetActive(true);
    _filled->SetActive(false);
    filled = false;
}

}  // namespace kolbrisk::game
