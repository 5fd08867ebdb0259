// The combo-point row: its layout, filling and emptying, and its slide in and out.
#include "game/BarrierPoints.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/Node.h"
#include "engine/Tweens.h"
#include "engine/World.h"

namespace kolbrisk::game {

using engine::Ease;
using engine::Vec3;

namespace {

constexpr float POINT_SCALE = 0.2f;
constexpr float POINT_SPACING = 0.25f;
constexpr float GROUP_SPACING = 0.5f;

}  // namespace

void BarrierPoints::Start() {
    CreatePoints();
}

void BarrierPoints::LoadGame(int savedFilledPoints) {
    Empty();
    for (int i = 0; i < savedFilledPoints; ++i) {
        FillNextPoint(0);
    }
}

void BarrierPoints::FillNextPoint(float delay) {
    if (onPointFilling) {
        onPointFilling();
    }
    CreatePoints();
    auto free = std::find_if(_points.begin(), _points.end(),
                             [](const BarrierPoint* p) { return !p->filled && !p->filling; });
    // A damaged save may ask for more points than the row has; counting past the row would
    // keep it from ever being full again, so that no combo could raise a barrier.
    if (free == _points.end()) {
        return;
    }
    (*free)->Fill(delay);
}

void BarrierPoints::Empty() {
    CreatePoints();
    for (BarrierPoint* point : _points) {
        point->Empty();
    }
}

bool BarrierPoints::IsFilling() const {
    return std::any_of(_points.begin(), _points.end(),
                       [](const BarrierPoint* p) { return p->filling; });
}

int BarrierPoints::ShownFilled() const {
    return static_cast<int>(std::count_if(_points.begin(), _points.end(), [](const BarrierPoint* p) {
        return p->filled || p->filling;
    }));
}

void BarrierPoints::CreatePoints() {
    if (!_points.empty()) {
        return;
    }
    const int points = rules ? rules->points : core::CoreRules{}.points;
    if (points < 1 || groupBy < 1 || points % groupBy != 0) {
        throw std::logic_error("Combo points must be a positive multiple of their group size");
    }
    const int groups = points / groupBy;
    float x = 0;
    for (int group = 0; group < groups; ++group) {
        for (int i = 0; i < groupBy; ++i) {
            if (i > 0) {
                x += POINT_SPACING;
            }
            CreatePoint({x, -0.1f, 1});
        }
        x += GROUP_SPACING;
    }
    // Centre the row on its own origin.
    const float lastX = x - GROUP_SPACING;
    for (BarrierPoint* point : _points) {
        point->node().localPosition.x -= lastX / 2;
    }
}

BarrierPoint& BarrierPoints::CreatePoint(Vec3 position) {
    engine::Node& pointNode =
        node().CreateChild("Barrier point " + std::to_string(_points.size() + 1));
    pointNode.localScale = {POINT_SCALE, POINT_SCALE, 1};
    pointNode.localPosition = position;
    BarrierPoint& point = pointNode.AddComponent<BarrierPoint>(pointLook);
    point.animationSpeed = animationSpeed;
    _points.push_back(&point);
    return point;
}

void BarrierPoints::Show() {
    node().SetActive(true);
}

void BarrierPoints::Hide() {
    node().SetActive(false);
}

Vec3 BarrierPoints::BelowScreen(Vec3 p) const {
    return {p.x, -world().camera().halfHeight, p.z};
}

void BarrierPoints::ShowAnimation(float delay) {
    // A slide still under way ends first, so that the row's resting place is read correctly.
    _slide.Complete();
    node().SetActive(true);
    const Vec3 p = node().localPosition;
    node().localPosition = BelowScreen(p);
    // As quick as the header's drop-in: both come with the board.
    _slide = engine::DOLocalMove(node(), p, 0.5).SetDelay(delay).SetEase(Ease::OutCubic);
}

void BarrierPoints::HideAnimation() {
    _slide.Complete();
    const Vec3 p = node().localPosition;
    _slide = engine::DOLocalMove(node(), BelowScreen(p), 0.5).SetEase(Ease::InCubic);
}

}  // namespace kolbrisk::game
